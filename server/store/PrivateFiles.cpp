#include "server/store/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

QString reason() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString octal(mode_t mode) { return u"0%1"_s.arg(uint(mode & 07777), 3, 8, QChar(u'0')); }

}  // namespace

bool MakePrivateFolder(const QString& folder, bool fixExisting, QString* error) {
  const QString absolute = QDir(folder).absolutePath();
  const QByteArray path = QFile::encodeName(absolute);
  struct stat info = {};
  if (::stat(path.constData(), &info) == 0) {
    if (!fixExisting || (info.st_mode & kOthersBits) == 0 || ::chmod(path.constData(), info.st_mode & 0700) == 0)
      return true;
    *error = u"cannot make the folder %1 private: %2"_s.arg(absolute, reason());
    return false;
  }
  const QString parent = QFileInfo(absolute).absolutePath();
  if (parent != absolute && !QFileInfo::exists(parent) && !MakePrivateFolder(parent, false, error)) return false;
  // mkdir's mode passes through the umask, which may only take bits away.
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
    *error = u"cannot make the folder %1: %2"_s.arg(absolute, reason());
    return false;
  }
  return true;
}

bool MakeDatabasePrivate(const QString& path, const std::function<void(const QString&)>& log, QString* error) {
  const QByteArray database = QFile::encodeName(path);
  const int fd = ::open(database.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = u"cannot open the database %1: %2"_s.arg(path, reason());
    return false;
  }
  ::close(fd);
  for (const QString& file : QStringList{path, path + u"-wal"_s, path + u"-shm"_s, path + u"-journal"_s}) {
    const QByteArray name = QFile::encodeName(file);
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0 || (info.st_mode & kOthersBits) == 0) continue;
    if (::chmod(name.constData(), info.st_mode & 0700) != 0) {
      *error = u"cannot make %1 private: %2"_s.arg(file, reason());
      return false;
    }
    if (log)
      log(u"%1 was readable by others (%2): now %3"_s.arg(file, octal(info.st_mode), octal(info.st_mode & 0700)));
  }
  return true;
}

bool CreatePrivateFile(const QString& path, QString* error) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = u"cannot create %1: %2"_s.arg(path, reason());
    return false;
  }
  ::close(fd);
  return true;
}

}  // namespace lobbyd
