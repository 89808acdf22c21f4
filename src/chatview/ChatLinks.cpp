/*
 * Finds web addresses in a line of chat, turns an address as shown into a QUrl, and opens it on a
 * click. FindLinks accepts a candidate only if LinkTarget can make a URL of it, and a click goes
 * through LinkTarget again, so finding and opening follow the same rules. LinkClicks watches the
 * log's viewport and passes the resulting URL to the opener.
 */
#include "chatview/ChatLinks.h"

#include "chatview/ChatLogView.h"
#include "platform/LinkOpener.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QUrl>

#include <cctype>
#include <string_view>

namespace chatview {

namespace {

const QRegularExpression& addressPattern() {
  static const QRegularExpression pattern(QStringLiteral(R"((?:^|(?<=[\s(\[<>]))https?://[^\s<>"]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
  return pattern;
}

bool isTrailingPunctuation(QChar c) { return QStringView(u".,;:!?'\")]}").contains(c); }

}  // namespace

QList<LinkSpan> FindLinks(QStringView text) {
  QList<LinkSpan> links;
  for (auto it = addressPattern().globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    // Punctuation that belongs to the sentence is cut from the end: "page)." becomes "page". What
    // is left may be too short to be an address, hence the check that follows.
    qsizetype length = match.capturedLength();
    while (length > 0 && isTrailingPunctuation(text[match.capturedStart() + length - 1])) --length;
    if (IsWebAddress(text.sliced(match.capturedStart(), length).toString()))
      links.append({match.capturedStart(), length});
  }
  return links;
}

namespace {

// The percent sign is left out on purpose: the caller keeps it only as the start of a complete
// escape.
bool isUrlCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Byte by byte, so that what is already an escape stays one and nothing the
// address shows is read otherwise (an undefined code-page byte never turns
// into a "?" that starts a query).
QByteArray percentEncoded(const QString& shown) {
  const QByteArray bytes = shown.toUtf8();
  QByteArray encoded;
  encoded.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // "%20" passes through unchanged, while the lone sign in "50%" becomes "%25". A space becomes
    // "%20", and an e with an acute accent, two bytes in UTF-8, becomes "%C3%A9".
    const bool escape = c == '%' && i + 2 < bytes.size() && isHexDigit(bytes[i + 1]) && isHexDigit(bytes[i + 2]);
    if (isUrlCharacter(c) || escape) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0').toUpper();
    }
  }
  return encoded;
}

}  // namespace

std::optional<QUrl> LinkTarget(const QString& shown) {
  if (shown.size() > kLongestAddress) return std::nullopt;
  const QByteArray encoded = percentEncoded(shown);
  // Checked again because encoding can make one byte into three; the first check keeps overlong
  // text from being encoded at all.
  if (encoded.size() > kLongestAddress) return std::nullopt;
  const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) return std::nullopt;
  return url;
}

bool IsWebAddress(const QString& address) { return LinkTarget(address).has_value(); }

// The log is the parent, so this object is deleted with it. Mouse tracking makes move events
// arrive with no button held, which the change of cursor over an address needs.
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
    // A press away from any address stores an empty string, so a release over an address after it
    // opens nothing.
    pressed_ = address;
  } else if (mouse->button() == Qt::LeftButton) {
    const bool clicked = !address.isEmpty() && address == pressed_ && !log_.textCursor().hasSelection();
    pressed_.clear();
    if (!clicked) return false;
    if (const std::optional<QUrl> target = LinkTarget(address)) opener_.Open(*target, {});
  }
  // False in every case, so the log still gets each event for its own handling, such as selecting
  // text.
  return false;
}

}  // namespace chatview
