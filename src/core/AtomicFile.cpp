#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString kLeftoverSuffix = QStringLiteral(".saving");

// A symbolic link is followed: the file it names is replaced, the link stays.
QString finalPath(const QString& path) {
  const QFileInfo info(path);
  return info.isSymLink() ? info.symLinkTarget() : path;
}

QFileDevice::Permissions usualPermissions() {
  // umask reports the current mask only by setting a new one, so the second call puts it back at
  // once. A mask of 022 gives mode 0644: the owner reads and writes, group and others read.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const mode_t mode = 0666 & ~mask;
  QFileDevice::Permissions p;
  if (mode & S_IRUSR) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
  if (mode & S_IWUSR) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
  if (mode & S_IRGRP) p |= QFileDevice::ReadGroup;
  if (mode & S_IWGRP) p |= QFileDevice::WriteGroup;
  if (mode & S_IROTH) p |= QFileDevice::ReadOther;
  if (mode & S_IWOTH) p |= QFileDevice::WriteOther;
  return p;
}

class TemporaryBeside final : public FileReplacement {
 public:
  explicit TemporaryBeside(const QString& target)
      : target_(target), temp_(target + QStringLiteral(".XXXXXX") + kLeftoverSuffix) {}

  bool open(std::optional<QFileDevice::Permissions> permissions) {
    if (!temp_.open()) return false;
    const QFileInfo existing(target_);
    // QTemporaryFile creates its file for the owner alone, so the mode is set before any byte is
    // written: the caller's choice first, then the existing file's, then the umask default. A
    // false result here makes Replace return null.
    return temp_.setPermissions(permissions         ? *permissions
                                : existing.exists() ? existing.permissions()
                                                    : usualPermissions());
  }

  qint64 Write(QByteArrayView bytes) override { return temp_.write(bytes.data(), bytes.size()); }

  // The device's buffer holds what Write took: its flush is where a full
  // disk shows, and fsync where a lazy file system does.
  bool Flush() override {
    if (!temp_.flush() || temp_.error() != QFileDevice::NoError) return fail();
    if (::fsync(temp_.handle()) != 0) return fail();
    return true;
  }

  bool Commit() override {
    temp_.close();
    if (temp_.error() != QFileDevice::NoError) return false;
    if (std::rename(QFile::encodeName(temp_.fileName()).constData(), QFile::encodeName(target_).constData()) != 0)
      return fail();
    // Only after the rename: until then the destructor must still delete the temporary.
    temp_.setAutoRemove(false);
    return true;
  }

  void Cancel() override { temp_.remove(); }

  QString ErrorString() const override { return systemError_.isEmpty() ? temp_.errorString() : systemError_; }

 private:
  bool fail() {
    // errno must be read before another call can change it, so this runs straight after the
    // failing one.
    systemError_ = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }

  QString target_;
  QTemporaryFile temp_;
  QString systemError_;
};

}  // namespace

std::unique_ptr<FileReplacement> RealFileStore::Replace(const QString& path,
                                                        std::optional<QFileDevice::Permissions> permissions) {
  auto replacement = std::make_unique<TemporaryBeside>(finalPath(path));
  if (!replacement->open(permissions)) return nullptr;
  return replacement;
}

SaveOutcome ReplaceFile(FileStore& store, const QString& path, QByteArrayView bytes,
                        std::optional<QFileDevice::Permissions> permissions) {
  if (QFileInfo(path).isDir()) return {false, QStringLiteral("A folder of that name is in the way.")};
  const std::unique_ptr<FileReplacement> replacement = store.Replace(path, permissions);
  if (!replacement) return {false, QStringLiteral("No file can be created in that folder.")};
  // Each step is checked on its own: a file system that is full can take
  // part of the bytes, or all of them and then fail the flush.
  const auto failed = [&replacement](const QString& otherwise) {
    // Taken before Cancel, which works on the same file and may change its error.
    const QString error = replacement->ErrorString();
    // "Unknown error" is Qt's text for a device with no error set, so the message of the failed
    // step is used instead.
    SaveOutcome outcome{false, error.isEmpty() || error == u"Unknown error" ? otherwise : error};
    replacement->Cancel();
    return outcome;
  };
  if (replacement->Write(bytes) != bytes.size()) return failed(QStringLiteral("The disk is full."));
  if (!replacement->Flush()) return failed(QStringLiteral("The file could not be written to the disk."));
  if (!replacement->Commit()) return failed(QStringLiteral("The file could not take the place of the old one."));
  return {true, {}};
}

FileStore& TheFileSystem() {
  static RealFileStore files;
  return files;
}

namespace {

// "<target>.XXXXXX.saving", X a letter or digit. Tested by hand, without a
// name filter or a pattern: this runs at every start, before the first
// window, and either would bring in the regular expression engine.
bool isLeftoverOf(QStringView name, QStringView target) {
  constexpr qsizetype kMarks = 6;
  if (name.size() != target.size() + 1 + kMarks + kLeftoverSuffix.size() || !name.startsWith(target) ||
      name[target.size()] != u'.' || !name.endsWith(kLeftoverSuffix))
    return false;
  const QStringView marks = name.sliced(target.size() + 1, kMarks);
  return std::all_of(marks.begin(), marks.end(), [](QChar mark) {
    const char16_t c = mark.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  });
}

}  // namespace

void RemoveLeftovers(const QString& path) {
  const QFileInfo target(path);
  const QString targetName = target.fileName();
  QDir folder = target.dir();
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
    if (isLeftoverOf(name, targetName)) folder.remove(name);
  }
}
