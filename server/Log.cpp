#include "server/Log.h"

#include <QDateTime>

#include <cstdio>

namespace lobbyd {

void Log::write(const QString& event) const {
  const QString line = QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + u' ' + event;
  if (sink_) return sink_(line);
  std::fputs(qUtf8Printable(line + u'\n'), stdout);
  std::fflush(stdout);
}

}  // namespace lobbyd
