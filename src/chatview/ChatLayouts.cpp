/*
 * Turns lines of the log into wrapped QTextLayout objects and caches them under the line's Id,
 * which stays the same while older lines are dropped. A new font or width empties the cache. Text
 * appended to a line leaves its Id unchanged, so the cached layout stays as it was until Forget is
 * called for that line.
 */
#include "chatview/ChatLayouts.h"

#include "chatview/ChatLinks.h"

#include <QTextOption>

#include <algorithm>
#include <vector>

namespace chatview {

namespace {

QList<QTextLayout::FormatRange> colourFormats(const ChatLines& lines, qsizetype line, const QString& text) {
  QList<QTextLayout::FormatRange> formats;
  const QList<ChatLines::Run> runs = lines.Runs(line);
  for (qsizetype i = 0; i < runs.size(); ++i) {
    // A run without a colour gets no format, so it is drawn in the log's own text colour. With
    // runs at 0 (none) and 5 (red) in a text of 12 characters, the one format is {5, 7}.
    if (!runs[i].colour) continue;
    const qsizetype end = i + 1 < runs.size() ? runs[i + 1].start : text.size();
    QTextCharFormat colour;
    colour.setForeground(QColor(*runs[i].colour));
    formats.append({int(runs[i].start), int(end - runs[i].start), colour});
  }
  return formats;
}

}  // namespace

void ChatLayouts::SetLook(const QFont& font, int width) {
  width = std::max(width, 1);
  if (font == font_ && width == width_) return;
  font_ = font;
  width_ = width;
  Forget();
}

const QTextLayout& ChatLayouts::Layout(qsizetype line) {
  const qint64 id = lines_.Id(line);
  auto found = layouts_.find(id);
  if (found != layouts_.end()) {
    found->second.used = ++clock_;
    return *found->second.layout;
  }
  // Room is made before the new entry goes in, so the layout about to be returned is not among
  // those dropped. A reference handed out earlier may end here.
  if (qsizetype(layouts_.size()) >= kept_) dropLeastUsed();
  const QString text = lines_.Text(line);
  auto layout = std::make_unique<QTextLayout>(text, font_);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  QList<QTextLayout::FormatRange> formats = colourFormats(lines_, line, text);
  if (lines_.MayHoldLinks(line)) {
    for (const LinkSpan& link : FindLinks(text)) {
      QTextCharFormat underline;
      underline.setFontUnderline(true);
      formats.append({int(link.start), int(link.length), underline});
    }
  }
  layout->setFormats(formats);
  layout->beginLayout();
  qreal y = 0;
  for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
    row.setLineWidth(width_);
    row.setPosition(QPointF(0, y));
    y += row.height();
  }
  layout->endLayout();
  ++made_;
  const QTextLayout& made = *layout;
  layouts_.emplace(id, Entry{std::move(layout), ++clock_});
  return made;
}

// The older half goes at once, so that dropping is rare.
void ChatLayouts::dropLeastUsed() {
  std::vector<quint64> uses;
  uses.reserve(layouts_.size());
  for (const auto& [id, entry] : layouts_) uses.push_back(entry.used);
  // Each use has its own clock value, so the middle one splits the entries cleanly: of 256, the
  // 128 with smaller values go and 128 stay.
  const auto middle = uses.begin() + std::ptrdiff_t(uses.size() / 2);
  std::nth_element(uses.begin(), middle, uses.end());
  const quint64 oldestKept = *middle;
  std::erase_if(layouts_, [oldestKept](const auto& entry) { return entry.second.used < oldestKept; });
}

}  // namespace chatview
