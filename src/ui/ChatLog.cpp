#include "ui/ChatLog.h"

#include "chatview/ChatAnnouncer.h"
#include "chatview/ChatLinks.h"
#include "chatview/ChatLogLimits.h"
#include "chatview/ReadableColour.h"
#include "core/Texts.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <array>

namespace modText {

namespace {

constexpr std::array<QRgb, 16> kPalette = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};

}  // namespace

std::optional<QColor> PaletteColour(int index) {
  if (index < 0 || index >= int(kPalette.size())) return std::nullopt;
  return QColor(kPalette[std::size_t(index)]);
}

namespace {

// The view reacts to every change of the log by laying out its newest lines,
// and placing the caret lays out the line it stands in: both cost far more
// than appending a line. So each line goes into the document at once, but a
// burst of them (all that arrive before the event loop runs again) shares one
// edit block, which the view hears of only when it closes; the caret and the
// view are then set once. Nothing reads the caret of the read-only log in
// between.
class ChatBurst final : public QObject {
  Q_OBJECT
 public:
  explicit ChatBurst(QPlainTextEdit& box) : QObject(&box), box_(box) {}

  static ChatBurst& of(QPlainTextEdit& box) {
    auto* burst = box.findChild<ChatBurst*>(QString(), Qt::FindDirectChildrenOnly);
    return burst ? *burst : *new ChatBurst(box);
  }

  void append(const QString& line, int colourIndex) {
    if (!open_) begin();
    const QTextCharFormat& colour = colourIndex >= 0 && colourIndex < int(kPalette.size())
                                        ? shown_[std::size_t(colourIndex)]
                                        : plain_;  // no colour of its own: the log's default text colour
    // setPosition, not movePosition: moving would lay out the line it starts from.
    end_.setPosition(box_.document()->characterCount() - 1);
    // The line breaks are the log's own: one inside a line would start what
    // looks like another sender's line.
    end_.insertText(QStringLiteral("\r\n") + stamp_ + Texts::ControlsAsSpaces(line), colour);
    if (line.contains(u"://")) chatview::MarkLinks(end_.block());
  }

 private:
  // The palette as the log shows it on its ground: a colour too dark to
  // read there (black and dark blue on black) in a lighter shade of itself.
  // Worked out again only when the ground changes.
  void readableOnGround() {
    const QColor ground = box_.palette().color(QPalette::Base);
    if (ground == ground_) return;
    ground_ = ground;
    for (std::size_t i = 0; i < kPalette.size(); ++i)
      shown_[i].setForeground(chatview::ReadableOn(QColor(kPalette[i]), ground));
  }

  // Remembers where the user was reading before the first line comes.
  void begin() {
    readableOnGround();
    const QScrollBar& bar = *box_.verticalScrollBar();
    following_ = bar.value() == bar.maximum();
    readingAt_ = bar.value();
    // The lines of one burst arrive within a moment: one reading of the
    // choice and the clock serves them all.
    stamp_ = Preferences::Read(Preferences::Flag::ShowTimes)
                 ? chatview::TimeStamp(Platform::installed().clock->TimeOfDay())
                 : QString();
    end_ = QTextCursor(box_.document());
    end_.beginEditBlock();
    open_ = true;
    QMetaObject::invokeMethod(this, &ChatBurst::finish, Qt::QueuedConnection);
  }

  // The caret one character before the end; characterCount() counts the
  // document's closing separator too.
  void finish() {
    open_ = false;
    end_.endEditBlock();
    const int dropped = chatview::DropOldestLines(box_);  // the ScrollbackLines preference
    QTextCursor caret(box_.document());
    caret.setPosition(std::max(0, box_.document()->characterCount() - 2));
    box_.setTextCursor(caret);
    QScrollBar& bar = *box_.verticalScrollBar();
    bar.setValue(following_ ? bar.maximum() : std::max(0, readingAt_ - dropped));
  }

  QPlainTextEdit& box_;
  QTextCursor end_;
  QString stamp_;  // what each line of the burst starts with
  QColor ground_;  // invalid until the first burst
  std::array<QTextCharFormat, kPalette.size()> shown_;
  const QTextCharFormat plain_;
  bool open_ = false;
  bool following_ = true;
  int readingAt_ = 0;
};

}  // namespace

// Line break and text in one insertion, as one replacement of the selection.
void AddChatLine(QPlainTextEdit& box, const QString& text, int colourIndex) {
  ChatBurst::of(box).append(text, colourIndex);
  chatview::AnnounceLine(box, text);
}

QString ChatText(const QPlainTextEdit& box) {
  QString text = box.toPlainText();
  text.replace(u'\n', QStringLiteral("\r\n"));
  return text;
}

}  // namespace modText

#include "ChatLog.moc"
