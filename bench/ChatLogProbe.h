#pragma once

// What the chat log benchmarks read of the lobby's log, written so that the
// same benchmark builds against the rich-text log that came before the
// compact one: the figures before and after come from one source.
#if __has_include("chatview/ChatLogView.h")
#include "chatview/ChatLogView.h"
#endif
#include "ui/frmMain.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPlainTextEdit>
#include <QWidget>

#include <functional>
#include <optional>
#include <type_traits>

using ChatLogWidget = std::remove_pointer_t<decltype(ui::frmMain::txtChat)>;

template <class Log>
qsizetype LineCountOf(Log& log) {
  if constexpr (requires { log.LineCount(); }) {
    return log.LineCount();
  } else {
    return log.document()->blockCount();
  }
}

// The memory the log's own text and line records take, where the log can
// say: the rest of a chat line's cost lies elsewhere in the client.
template <class Log>
std::optional<double> LogKiBOf(Log& log) {
  if constexpr (requires { log.Lines().BytesUsed(); }) {
    return double(log.Lines().BytesUsed()) / 1024.0;
  } else {
    return std::nullopt;
  }
}

// Times the first paint of the log's view that shows it holding `lines`
// lines, from `clock`'s start until that paint has been drawn.
class PaintProbe final : public QObject {
 public:
  PaintProbe(ChatLogWidget& log, qsizetype lines, const QElapsedTimer& clock)
      : log_(log), lines_(lines), clock_(clock) {
    log.viewport()->installEventFilter(this);
  }
  bool done() const { return nanoseconds_ >= 0; }
  double milliseconds() const { return double(nanoseconds_) / 1e6; }

  // The paint is drawn here, inside the paint cycle that sent it, so the
  // time taken includes the drawing.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || done() || LineCountOf(log_) != lines_) return false;
    watched->removeEventFilter(this);
    QCoreApplication::sendEvent(watched, event);
    nanoseconds_ = clock_.nsecsElapsed();
    return true;
  }

 private:
  ChatLogWidget& log_;
  qsizetype lines_;
  const QElapsedTimer& clock_;
  qint64 nanoseconds_ = -1;
};
