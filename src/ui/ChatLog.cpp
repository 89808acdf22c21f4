#include "ui/ChatLog.h"

#include "chatview/ChatAnnouncer.h"
#include "chatview/ChatLogLimits.h"
#include "chatview/ChatLogView.h"
#include "chatview/ReadableColour.h"
#include "core/Texts.h"
#include "lobby/ChatColours.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

#include <array>

namespace modText {

namespace {

constexpr auto& kPalette = lobby::kChatPalette;

QColor paletteColour(std::size_t index) { return QColor::fromRgb(QRgb(0xFF000000u | kPalette[index])); }

// How the lines of one burst look: the lines arrive within a moment, so one
// reading of the ShowTimes choice and the clock serves them all, and the
// palette is worked out again only when the log's ground changes.
class LineLook final : public QObject {
  Q_OBJECT
 public:
  explicit LineLook(chatview::ChatLogView& box) : QObject(&box), box_(box) {}

  static LineLook& of(chatview::ChatLogView& box) {
    auto* look = box.findChild<LineLook*>(QString(), Qt::FindDirectChildrenOnly);
    return look ? *look : *new LineLook(box);
  }

  // `stamp`: what the line starts with instead of the burst's own.
  void add(const QString& text, int colourIndex, const QString* stamp = nullptr) {
    if (!box_.InBurst()) refresh();
    const std::optional<QRgb> colour = colourIndex >= 0 && colourIndex < int(kPalette.size())
                                           ? std::optional<QRgb>(shown_[std::size_t(colourIndex)])
                                           : std::nullopt;  // no colour of its own: the log's default text colour
    // The line breaks are the log's own: one inside a line would start what
    // looks like another sender's line.
    box_.AppendText(QString(u"\r\n" + (stamp ? *stamp : stamp_) + Texts::ControlsAsSpaces(text)), colour);
  }

 private:
  // The palette as the log shows it on its ground: a colour too dark to
  // read there (black and dark blue on black) in a lighter shade of itself.
  void refresh() {
    stamp_ = Preferences::Read(Preferences::Flag::ShowTimes)
                 ? chatview::TimeStamp(Platform::Installed().clock->TimeOfDay())
                 : QString();
    const QColor ground = box_.palette().color(QPalette::Base);
    if (ground == ground_) return;
    ground_ = ground;
    for (std::size_t i = 0; i < kPalette.size(); ++i) shown_[i] = chatview::ReadableOn(paletteColour(i), ground).rgb();
  }

  chatview::ChatLogView& box_;
  QString stamp_;  // what each line of the burst starts with
  QColor ground_;  // invalid until the first burst
  std::array<QRgb, kPalette.size()> shown_{};
};

}  // namespace

std::optional<QColor> PaletteColour(int index) {
  if (index < 0 || index >= int(kPalette.size())) return std::nullopt;
  return paletteColour(std::size_t(index));
}

// Line break and text in one insertion, as one replacement of the selection.
void AddChatLine(chatview::ChatLogView& box, const QString& text, int colourIndex) {
  LineLook::of(box).add(text, colourIndex);
  chatview::AnnounceLine(box, text);
}

void AddEarlierChatLine(chatview::ChatLogView& box, const QString& text, int colourIndex, QTime said) {
  const QString stamp = said.isValid() ? chatview::TimeStamp(said) : QString();
  LineLook::of(box).add(text, colourIndex, &stamp);
  chatview::AnnounceLine(box, stamp + text);
}

QString ChatText(const chatview::ChatLogView& box) { return box.Lines().PlainText(u"\r\n"); }

}  // namespace modText

#include "ChatLog.moc"
