/*
 * Stores the log as one run of character bytes without line breaks, plus a record for each line
 * saying where it begins. Append splits text at breaks and adds each piece to the last line, the
 * only one whose text ever grows. DropOldest just moves first_ past old records until compact
 * removes them. Line numbers and positions given to callers count from the first line kept, while
 * Id counts from the last Clear. Searches read the buffer directly and map what they find back to
 * lines.
 */
#include "chatview/ChatLines.h"

#include "chatview/Latin1Needle.h"

#include <algorithm>
#include <cstring>

namespace chatview {

namespace {

constexpr quint8 kWide = 1;   // two bytes a character, UTF-16
constexpr quint8 kLinks = 2;  // holds "://"
constexpr quint8 kOwnColour = 0;
constexpr qsizetype kMostColours = 255;

bool fitsLatin1(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

// The room to make when the log's text or its line records need more: an
// eighth more each time, not twice as much, so that little of it lies
// unused. A large buffer grows in place (realloc moves pages, not bytes), and
// records are cheap to move.
qsizetype grown(qsizetype capacity, qsizetype needed) { return std::max(needed, capacity + capacity / 8 + 4096); }

bool isBreak(QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; }

}  // namespace

// Clear puts in the one empty line that must be there from the start: Length, startLine and
// appendToLast all use line Count() - 1 without a check.
ChatLines::ChatLines() { Clear(); }

void ChatLines::Clear() {
  buffer_.clear();
  lines_.clear();
  lines_.push_back({0, 0, kOwnColour, 0});
  static_assert(sizeof(Line) == 16);
  first_ = 0;
  // Ids start from 0 again, so anything cached under an id from before the Clear now names another
  // line and must be forgotten.
  dropped_ = 0;
  colours_.clear();
  extraRuns_.clear();
}

// No end is stored: a line ends where the next one begins, and the last ends with the buffer. This
// holds only while lines lie in order with nothing between them.
qint64 ChatLines::byteEnd(qsizetype index) const {
  return first_ + index + 1 < qsizetype(lines_.size()) ? line(index + 1).byte : buffer_.size();
}

bool ChatLines::wide(qsizetype index) const { return line(index).flags & kWide; }

qsizetype ChatLines::TextLength(qsizetype index) const {
  const qint64 bytes = byteEnd(index) - line(index).byte;
  return qsizetype(wide(index) ? bytes / 2 : bytes);
}

// Stored starts still count dropped text, so the first kept line's start is taken off. If that is
// 120, a line stored at 150 starts at 30.
qint64 ChatLines::Start(qsizetype index) const { return line(index).start - lines_[std::size_t(first_)].start; }

qint64 ChatLines::Length() const { return Start(Count() - 1) + TextLength(Count() - 1); }

QString ChatLines::Text(qsizetype index) const {
  const char* bytes = buffer_.constData() + line(index).byte;
  const qsizetype length = TextLength(index);
  if (!wide(index)) return QString::fromLatin1(bytes, length);
  QString text(length, Qt::Uninitialized);
  std::memcpy(text.data(), bytes, std::size_t(length) * 2);
  return text;
}

bool ChatLines::MayHoldLinks(qsizetype index) const { return line(index).flags & kLinks; }

quint8 ChatLines::colourId(std::optional<QRgb> colour) {
  // Id 0 is taken by the log's own colour, so table entries are numbered from 1: the third colour
  // added sits at index 2 and gets id 3. With 255 entries, every id still fits the record's eight
  // bits. Lines keep only the id, so entries must not be moved or removed while lines use them.
  if (!colour) return kOwnColour;
  const qsizetype known = colours_.indexOf(*colour);
  if (known >= 0) return quint8(known + 1);
  if (colours_.size() < kMostColours) {
    colours_.append(*colour);
    return quint8(colours_.size());
  }
  // More colours than a line can name: the nearest one kept.
  const auto distance = [&](QRgb c) {
    return std::abs(qRed(c) - qRed(*colour)) + std::abs(qGreen(c) - qGreen(*colour)) +
           std::abs(qBlue(c) - qBlue(*colour));
  };
  const auto nearest =
      std::min_element(colours_.begin(), colours_.end(), [&](QRgb a, QRgb b) { return distance(a) < distance(b); });
  return quint8(nearest - colours_.begin() + 1);
}

std::optional<QRgb> ChatLines::colourOf(quint8 id) const {
  if (id == kOwnColour) return std::nullopt;
  return colours_[id - 1];
}

QList<ChatLines::Run> ChatLines::Runs(qsizetype index) const {
  QList<Run> runs{{0, colourOf(line(index).colour)}};
  const qint64 id = Id(index);
  // The binary search needs extraRuns_ sorted by id. It is, because runs are added only for the
  // last line and ids rise from line to line; within a line their columns rise too.
  auto it = std::lower_bound(extraRuns_.begin(), extraRuns_.end(), id,
                             [](const auto& entry, qint64 key) { return entry.first < key; });
  for (; it != extraRuns_.end() && it->first == id; ++it) runs.append(it->second);
  return runs;
}

void ChatLines::startLine(quint8 colour) {
  const qsizetype last = Count() - 1;
  // The extra one counts the line break, which takes a position but no byte. After a line at
  // position 10 with 4 characters, the next starts at 15.
  const qint64 start = line(last).start + TextLength(last) + 1;
  if (lines_.size() == lines_.capacity())
    lines_.reserve(std::size_t(grown(qsizetype(lines_.capacity()), qsizetype(lines_.size()) + 1)));
  lines_.push_back({start, buffer_.size(), colour, 0});
}

// The last line's bytes are the buffer's tail, so a line that needs two
// bytes a character from now on is widened in place.
void ChatLines::appendToLast(QStringView piece, quint8 colour) {
  const qsizetype last = Count() - 1;
  Line& record = line(last);
  const qsizetype length = TextLength(last);
  if (piece.isEmpty()) return;
  // An empty line takes the piece's colour into its record, replacing the one startLine gave it.
  // Later pieces add a run only where the colour differs from the last run's, so text arriving in
  // many pieces of one colour adds none.
  if (length == 0) {
    record.colour = colour;
  } else {
    const std::optional<QRgb> before = Runs(last).constLast().colour;
    if (colourOf(colour) != before) extraRuns_.emplace_back(Id(last), Run{length, colourOf(colour)});
  }
  if (!(record.flags & kWide) && !fitsLatin1(piece)) {
    // The text must be copied out before the truncation removes its bytes. For "abc" followed by a
    // euro sign, the 3 bytes are rewritten as 6, and then 2 more are appended. The flag has to be
    // set before the piece's size is worked out.
    const QString widened = Text(last);
    buffer_.truncate(record.byte);
    buffer_.append(reinterpret_cast<const char*>(widened.constData()), widened.size() * 2);
    record.flags |= kWide;
  }
  const qsizetype bytes = piece.size() * (record.flags & kWide ? 2 : 1);
  if (buffer_.size() + bytes > buffer_.capacity()) buffer_.reserve(grown(buffer_.capacity(), buffer_.size() + bytes));
  if (record.flags & kWide) {
    buffer_.append(reinterpret_cast<const char*>(piece.data()), piece.size() * 2);
  } else {
    const qsizetype at = buffer_.size();
    buffer_.resize(at + piece.size());
    char* out = buffer_.data() + at;
    for (QChar c : piece) *out++ = char(c.unicode());
  }
  // The whole line is looked at as well, because "://" may be split between two pieces, such as
  // "http:" and "//".
  if (piece.contains(u"://") || (length > 0 && Text(last).contains(u"://"))) record.flags |= kLinks;
}

void ChatLines::Append(QStringView text, std::optional<QRgb> colour) {
  const quint8 id = colourId(colour);
  qsizetype from = 0;
  // The loop runs one step past the end to add the piece after the last break. "a\r\nb" gives "a"
  // and "b", with the "\n" skipped as part of the same break; "a\n" leaves an empty last line for
  // the next text.
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !isBreak(text[i])) continue;
    appendToLast(text.sliced(from, i - from), id);
    if (i == text.size()) break;
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    startLine(id);
    from = i + 1;
  }
}

qsizetype ChatLines::DropOldest(qsizetype count) {
  count = std::clamp<qsizetype>(count, 0, Count() - 1);
  if (count == 0) return 0;
  first_ += count;
  dropped_ += count;
  // Id(0) depends on dropped_, so it is read after the count has been added. Runs with a smaller
  // id belong to lines just dropped.
  const qint64 firstKept = Id(0);
  const auto kept = std::lower_bound(extraRuns_.begin(), extraRuns_.end(), firstKept,
                                     [](const auto& entry, qint64 key) { return entry.first < key; });
  extraRuns_.erase(extraRuns_.begin(), kept);
  // Once the dropped lines are as many as the kept, moving the kept ones
  // down costs no more than the drops did: each line moves about once.
  if (first_ >= 4096 && first_ >= Count()) compact();
  return count;
}

void ChatLines::compact() {
  // A copy, not a reference, since erasing the dropped records would overwrite it. Bytes and
  // starts are both shifted by the first kept line's values, so the Start and Text of each kept
  // line come out as before. dropped_ is left alone, which keeps the ids.
  const Line base = lines_[std::size_t(first_)];
  buffer_.remove(0, base.byte);
  lines_.erase(lines_.begin(), lines_.begin() + first_);
  for (Line& record : lines_) {
    record.byte -= base.byte;
    record.start -= base.start;
  }
  first_ = 0;
  buffer_.squeeze();
  lines_.shrink_to_fit();
}

qsizetype ChatLines::LineAt(qint64 position) const {
  const qint64 absolute = position + lines_[std::size_t(first_)].start;
  const auto begin = lines_.begin() + first_;
  const auto after = std::upper_bound(begin, lines_.end(), absolute,
                                      [](qint64 value, const Line& record) { return value < record.start; });
  return std::max<qsizetype>(0, (after - begin) - 1);
}

QString ChatLines::Slice(qint64 from, qint64 to, QStringView lineBreak) const {
  from = std::clamp<qint64>(from, 0, Length());
  to = std::clamp<qint64>(to, from, Length());
  QString text;
  for (qsizetype index = LineAt(from); index < Count(); ++index) {
    const qint64 start = Start(index);
    if (start > to) break;
    // The break before a line stands at start - 1, so it lies in the range when the line starts
    // after `from`. For "abcd" and "ef", the slice from 2 to 6 is "cd", a break and "e".
    if (start > from) text += lineBreak;
    const qint64 column = std::max<qint64>(0, from - start);
    const qint64 end = std::min<qint64>(TextLength(index), to - start);
    if (end > column) text += QStringView(Text(index)).sliced(column, end - column);
  }
  return text;
}

void ChatLines::EachMatch(QStringView wanted, qsizetype from, qsizetype column, qsizetype toLine,
                          const FoundAt& found) const {
  const Latin1Needle needle(wanted);
  const qsizetype length = wanted.size();
  toLine = std::min(toLine, Count());
  const uchar* bytes = reinterpret_cast<const uchar*>(buffer_.constData());
  // The given column counts only for the first line searched. Resetting it in the loop's step
  // covers the `continue` for wide lines too.
  for (qsizetype index = std::max<qsizetype>(0, from); index < toLine; column = 0) {
    column = std::clamp<qsizetype>(column, 0, TextLength(index));
    if (wide(index)) {
      const QStringView text(reinterpret_cast<const QChar*>(bytes + line(index).byte), TextLength(index));
      for (qsizetype at = text.indexOf(wanted, column, Qt::CaseInsensitive); at >= 0;
           at = text.indexOf(wanted, at + 1, Qt::CaseInsensitive))
        if (!found(index, at)) return;
      ++index;
      continue;
    }
    // The one-byte lines that follow lie side by side in the buffer: one
    // scan over all of them, keeping only matches that stay within a line.
    qsizetype end = index + 1;
    while (end < toLine && !wide(end)) ++end;
    const qint64 stop = byteEnd(end - 1);
    // Matches come in rising order, so the line holding them is only ever moved forward and the
    // group's lines are walked once, empty ones being passed over.
    qsizetype holder = index;
    for (qint64 at = needle.FindIn(bytes, line(index).byte + column, stop); at >= 0;
         at = needle.FindIn(bytes, at + 1, stop)) {
      while (byteEnd(holder) <= at) ++holder;
      // With no breaks in the buffer, a hit may run over into the next line. In "ab" and "cd",
      // "bc" is found at byte 1 but ends at 3, past the first line's end at 2, and is passed over.
      if (at + length <= byteEnd(holder) && !found(holder, qsizetype(at - line(holder).byte))) return;
    }
    index = end;
  }
}

TextSpan ChatLines::Find(QStringView wanted, qint64 from, bool backwards) const {
  if (wanted.isEmpty() || wanted.contains(u'\n')) return {};
  from = std::clamp<qint64>(from, 0, Length());
  TextSpan match;
  const qsizetype at = LineAt(from);
  if (!backwards) {
    EachMatch(wanted, at, qsizetype(from - Start(at)), Count(), [&](qsizetype line, qsizetype column) {
      match = {Start(line) + column, wanted.size()};
      return false;
    });
    return match;
  }
  // Backwards, the last match that starts before `from`, looked for a
  // stretch of lines at a time from the place towards the top.
  constexpr qsizetype kStretch = 1024;
  for (qsizetype end = at + 1; end > 0 && match.isNull(); end -= kStretch) {
    EachMatch(wanted, std::max<qsizetype>(0, end - kStretch), 0, end, [&](qsizetype line, qsizetype column) {
      if (Start(line) + column >= from) return false;
      match = {Start(line) + column, wanted.size()};
      return true;
    });
  }
  return match;
}

qint64 ChatLines::BytesUsed() const {
  // Capacities are counted rather than sizes, so room reserved but not yet filled is included.
  return buffer_.capacity() + qint64(lines_.capacity() * sizeof(Line)) +
         qint64(extraRuns_.capacity() * sizeof(extraRuns_[0]));
}

}  // namespace chatview
