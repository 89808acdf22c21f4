/*
 * Writes time-stamped lines and holds back repeats. fromClient() counts lines per client and kind
 * in a window that opens with the first of them; a later line or flush() that finds the window
 * over writes the summary. Without flush(), a summary would wait for the next line of its kind
 * from that client.
 */
#include "server/ops/Log.h"

#include <QDateTime>
#include <QLocale>

#include <cstdio>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kMaxLineLength = 400;  // a quoted name cannot make a line long

}  // namespace

void Log::write(const QString& event) const {
  // Events quote what clients typed: a control character must not start a
  // line of its own.
  QString text = event.size() > kMaxLineLength ? event.first(kMaxLineLength) + u"..."_s : event;
  for (QChar& c : text) {
    if (c.category() == QChar::Other_Control) c = u'?';
  }
  const QString line = QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + u' ' + text;
  if (sink_) return sink_(line);
  std::fputs(qUtf8Printable(line + u'\n'), stdout);
  // Flushed per line, as stdout is otherwise buffered in blocks when it is not a terminal.
  std::fflush(stdout);
}

void Log::fromClient(const QString& client, const QString& kind, const QString& event, qint64 nowMs,
                     std::optional<int> linesPerWindow) {
  // The newline keeps "ab" + "c" and "a" + "bc" apart.
  const QString key = client + u'\n' + kind;
  auto it = repeats_.find(key);
  if (it != repeats_.end() && nowMs - it->windowStart >= settings_.windowMs) {
    summarise(*it);
    repeats_.erase(it);
    it = repeats_.end();
  }
  if (it == repeats_.end())
    it = repeats_.insert(key, Repeats{client, kind, nowMs, 0, linesPerWindow.value_or(settings_.linesPerWindow)});
  // The limit was fixed when the window opened; lines past it are still counted for the summary.
  if (++it->lines <= it->limit) write(event);
}

void Log::flush(qint64 nowMs) {
  for (auto it = repeats_.begin(); it != repeats_.end();) {
    if (nowMs - it->windowStart < settings_.windowMs) {
      ++it;
      continue;
    }
    summarise(*it);
    it = repeats_.erase(it);
  }
}

void Log::summarise(const Repeats& r) const {
  // 12 lines against a limit of 5 leave 7 to report.
  const int more = r.lines - r.limit;
  if (more <= 0) return;
  write(u"%1 from %2: and %3 more like this in the last %4 s"_s.arg(r.kind, r.client)
            .arg(QLocale(QLocale::English).toString(more))
            .arg(settings_.windowMs / 1000));
}

}  // namespace lobbyd
