#include "chatview/ChatLinks.h"

#include "chatview/ChatLogView.h"
#include "platform/LinkOpener.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QUrl>

namespace chatview {

namespace {

const QRegularExpression& AddressPattern() {
  static const QRegularExpression pattern(QStringLiteral(R"((?:^|(?<=[\s(\[<>]))https?://[^\s<>"]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
  return pattern;
}

bool IsTrailingPunctuation(QChar c) { return QStringView(u".,;:!?'\")]}").contains(c); }

}  // namespace

QList<LinkSpan> FindLinks(QStringView text) {
  QList<LinkSpan> links;
  for (auto it = AddressPattern().globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    qsizetype length = match.capturedLength();
    while (length > 0 && IsTrailingPunctuation(text[match.capturedStart() + length - 1])) --length;
    if (IsWebAddress(text.sliced(match.capturedStart(), length).toString()))
      links.append({match.capturedStart(), length});
  }
  return links;
}

bool IsWebAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

LinkClicks::LinkClicks(ChatLogView& log, LinkOpener& opener) : QObject(&log), log_(log), opener_(opener) {
  log.viewport()->setMouseTracking(true);
  log.viewport()->installEventFilter(this);
}

// A press and a release on the same address open it; a drag that selects
// text from an address does not.
bool LinkClicks::eventFilter(QObject*, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QString address = log_.anchorAt(mouse->position().toPoint());
  if (type == QEvent::MouseMove) {
    log_.viewport()->setCursor(address.isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
  } else if (mouse->button() == Qt::LeftButton && type == QEvent::MouseButtonPress) {
    pressed_ = address;
  } else if (mouse->button() == Qt::LeftButton) {
    const bool clicked = !address.isEmpty() && address == pressed_ && !log_.textCursor().hasSelection();
    pressed_.clear();
    if (clicked && IsWebAddress(address)) opener_.Open(QUrl(address, QUrl::StrictMode));
  }
  return false;
}

}  // namespace chatview
