#include "server/Log.h"

#include <QDateTime>

#include <cstdio>

namespace lobbyd {

void Log::write(const QString& event) const {
  // Events quote what clients typed: a control character must not start a
  // line of its own.
  QString text = event;
  for (QChar& c : text) {
    if (c.category() == QChar::Other_Control) c = u'?';
  }
  const QString line = QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + u' ' + text;
  if (sink_) return sink_(line);
  std::fputs(qUtf8Printable(line + u'\n'), stdout);
  std::fflush(stdout);
}

}  // namespace lobbyd
