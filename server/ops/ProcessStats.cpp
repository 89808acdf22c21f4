#include "server/ops/ProcessStats.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <sys/resource.h>
#include <unistd.h>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The system's boot time, for a start time given in ticks since the boot.
double bootTimeSeconds() {
  for (const QByteArray& line : readAll(u"/proc/stat"_s).split('\n')) {
    if (line.startsWith("btime ")) return line.sliced(6).trimmed().toDouble();
  }
  return -1;
}

}  // namespace

ProcessStats ReadProcessStats() {
  ProcessStats stats;
  // The command name, in parentheses, may hold spaces: fields count after it.
  const QByteArray stat = readAll(u"/proc/self/stat"_s);
  const qsizetype close = stat.lastIndexOf(')');
  const QList<QByteArray> fields = close < 0 ? QList<QByteArray>() : stat.sliced(close + 2).split(' ');
  // proc(5) numbers the fields from 1 with the state third.
  const auto field = [&fields](int number) { return fields.value(number - 3).toDouble(); };
  const double ticks = double(::sysconf(_SC_CLK_TCK));
  if (fields.size() >= 22 && ticks > 0) {
    stats.cpuSeconds = (field(14) + field(15)) / ticks;
    stats.virtualBytes = field(23);
    stats.residentBytes = field(24) * double(::sysconf(_SC_PAGESIZE));
    const double boot = bootTimeSeconds();
    if (boot >= 0) stats.startTimeSeconds = boot + field(22) / ticks;
  }
  const QDir descriptors(u"/proc/self/fd"_s);
  if (descriptors.exists()) stats.openDescriptors = double(descriptors.entryList(QDir::Files | QDir::System).size());
  struct rlimit limit = {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    stats.maxDescriptors = double(limit.rlim_cur);
  return stats;
}

}  // namespace lobbyd
