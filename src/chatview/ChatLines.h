#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace chatview {

// Where a piece of the log's text stands: a position and a length in
// characters, line breaks counting one each.
struct TextSpan {
  qint64 start = -1;
  qint64 length = 0;
  bool isNull() const { return start < 0; }
  qint64 end() const { return start + length; }
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// The chat log's text, kept compactly: every line's characters in one byte
// buffer (one byte a character for a line that Latin-1 holds, two for any
// other), and for each line only where it starts in the buffer and in the
// text, and its colour. Like a text document, the log always holds at least
// one line, empty at first; text added at the end continues the last line
// until its first line break.
class ChatLines {
 public:
  // One colour from `start` (a column) to the next run or the line's end.
  struct Run {
    qsizetype start;
    std::optional<QRgb> colour;
    friend bool operator==(const Run&, const Run&) = default;
  };

  ChatLines();

  qsizetype Count() const { return qsizetype(lines_.size()) - first_; }
  // Every character and line break.
  qint64 Length() const;

  // Adds the text at the end in the colour (none: the log's own text
  // colour); "\r\n", "\r", "\n" and U+2029 each start a new line.
  void Append(QStringView text, std::optional<QRgb> colour);
  // One empty line, as a new log.
  void Clear();
  // Drops up to `count` of the oldest lines, always keeping one; returns
  // how many went.
  qsizetype DropOldest(qsizetype count);

  QString Text(qsizetype line) const;
  qsizetype TextLength(qsizetype line) const;
  QList<Run> Runs(qsizetype line) const;
  // False when the line holds no "://", so has no web address in it.
  bool MayHoldLinks(qsizetype line) const;
  // A number that stays the line's own while older lines leave: a key for
  // what is worked out from the line.
  qint64 Id(qsizetype line) const { return dropped_ + line; }

  qint64 Start(qsizetype line) const;
  // The line that holds the position (the last one past the end).
  qsizetype LineAt(qint64 position) const;
  // The text between two positions, line breaks given as `lineBreak`.
  QString Slice(qint64 from, qint64 to, QStringView lineBreak) const;
  QString PlainText(QStringView lineBreak) const { return Slice(0, Length(), lineBreak); }

  // The first match of `wanted`, without regard to case and within a line,
  // that starts at or after `from`; backwards, the last that starts before
  // `from`. Null when there is none.
  TextSpan Find(QStringView wanted, qint64 from, bool backwards = false) const;
  // Gives `found` the line and column of every place where `wanted` starts,
  // without regard to case and within a line, in order from `column` of
  // `line` up to line `toLine` (not included), until it returns false.
  // Matches may overlap. One-byte lines are scanned in place.
  using FoundAt = std::function<bool(qsizetype line, qsizetype column)>;
  void EachMatch(QStringView wanted, qsizetype line, qsizetype column, qsizetype toLine, const FoundAt& found) const;

  // The bytes the text and the per-line records take.
  qint64 BytesUsed() const;

 private:
  // Sixteen bytes a line: a million lines of chat are more records than text.
  struct Line {
    qint64 start;      // its first character's position, from the first line ever kept
    qint64 byte : 48;  // where its characters start in the buffer
    quint64 colour : 8;
    quint64 flags : 8;
  };

  void appendToLast(QStringView piece, quint8 colour);
  void startLine(quint8 colour);
  quint8 colourId(std::optional<QRgb> colour);
  std::optional<QRgb> colourOf(quint8 id) const;
  const Line& line(qsizetype index) const { return lines_[std::size_t(first_ + index)]; }
  Line& line(qsizetype index) { return lines_[std::size_t(first_ + index)]; }
  qint64 byteEnd(qsizetype index) const;
  bool wide(qsizetype index) const;
  void compact();

  QByteArray buffer_;
  std::vector<Line> lines_;
  qsizetype first_ = 0;  // lines before it have been dropped, not yet compacted away
  qint64 dropped_ = 0;   // lines dropped since the log began
  QList<QRgb> colours_;  // colour id - 1 indexes it; id 0 is the log's own colour
  // Colour changes inside a line, by line id: rare, only when text in
  // another colour continues a line.
  std::vector<std::pair<qint64, Run>> extraRuns_;
};

}  // namespace chatview
