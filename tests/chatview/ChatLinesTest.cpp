#include "chatview/ChatLines.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using chatview::ChatLines;
using chatview::TextSpan;
using LineRun = ChatLines::Run;

constexpr QRgb kRed = 0xffff0000, kGreen = 0xff00ff00;

QStringList LinesOf(const ChatLines& lines) {
  QStringList out;
  for (qsizetype i = 0; i < lines.Count(); ++i) out << lines.Text(i);
  return out;
}

TEST(ChatLines, TextAddedAtTheEndSplitsAtEveryKindOfLineBreak) {
  struct Row {
    QString added;
    QStringList lines;
  };
  const Row rows[] = {
      {u"\r\nab"_s, {u""_s, u"ab"_s}},
      {u"a\rb\nc\r\nd\u2029e"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}},
      {u"\r\n\r\n"_s, {u""_s, u""_s, u""_s}},
      {u"caf\u00e9 \u20ac5\r\n\u4e2d"_s, {u"caf\u00e9 \u20ac5"_s, u"\u4e2d"_s}},
      {u""_s, {u""_s}},
  };
  for (const Row& row : rows) {
    ChatLines lines;
    lines.Append(row.added, kRed);
    EXPECT_EQ(LinesOf(lines), row.lines) << row.added.toStdString();
    EXPECT_EQ(lines.PlainText(u"\r\n"), row.lines.join(u"\r\n"_s));
    EXPECT_EQ(lines.Length(), row.lines.join(u'\n').size());
  }
}

// A line that needs more than Latin-1 mid-way keeps what it held, and text
// in another colour continuing a line gives it a second run.
TEST(ChatLines, ContinuingALineKeepsItsTextAndColoursWhateverTheCharacters) {
  ChatLines lines;
  lines.Append(u"\r\nplain "_s, kRed);
  lines.Append(u"\u20ac and \u00e9"_s, kGreen);
  lines.Append(u" more"_s, kGreen);
  lines.Append(u"\r\nnext"_s, std::nullopt);
  EXPECT_EQ(LinesOf(lines), (QStringList{u""_s, u"plain \u20ac and \u00e9 more"_s, u"next"_s}));
  EXPECT_EQ(lines.Runs(1), (QList<LineRun>{{0, kRed}, {6, kGreen}}));
  EXPECT_EQ(lines.Runs(2), (QList<LineRun>{{0, std::nullopt}}));
  EXPECT_EQ(lines.Runs(0), (QList<LineRun>{{0, std::nullopt}}));  // empty: nothing took a colour
}

TEST(ChatLines, PositionsCountEachLineBreakAsOneCharacter) {
  ChatLines lines;
  lines.Append(u"ab\r\ncde\r\n\r\nf"_s, std::nullopt);
  const struct {
    qint64 position;
    qsizetype line;
  } rows[] = {{0, 0}, {2, 0}, {3, 1}, {6, 1}, {7, 2}, {8, 3}, {9, 3}, {100, 3}};
  for (const auto& row : rows) EXPECT_EQ(lines.LineAt(row.position), row.line) << row.position;
  EXPECT_EQ(lines.Start(3), 8);
  EXPECT_EQ(lines.Length(), 9);
  EXPECT_EQ(lines.Slice(1, 5, u"|"), u"b|cd"_s);
  EXPECT_EQ(lines.Slice(0, 9, u"\n"), u"ab\ncde\n\nf"_s);
  EXPECT_EQ(lines.Slice(6, 8, u"|"), u"||"_s);
}

// Every third line needs more than Latin-1.
QString NumberedLine(int number) {
  return QString(number % 3 ? u"line "_s : u"\u20ac line "_s).append(QString::number(number));
}

// Many drops move the kept lines down now and then; what is kept, where it
// stands and each line's own number survive that.
TEST(ChatLines, DroppingTheOldestKeepsTheRestWhole) {
  ChatLines lines;
  for (int i = 0; i < 20000; ++i) lines.Append(QString(u"\r\n"_s).append(NumberedLine(i)), i % 2 ? kRed : kGreen);
  const qint64 idOfLast = lines.Id(lines.Count() - 1);
  qsizetype dropped = 0;
  while (lines.Count() > 100) dropped += lines.DropOldest(777);
  EXPECT_EQ(dropped, 20001 - lines.Count());
  EXPECT_EQ(lines.Id(lines.Count() - 1), idOfLast);
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    const int number = int(20001 - lines.Count() + i) - 1;
    ASSERT_EQ(lines.Text(i), NumberedLine(number));
    ASSERT_EQ(lines.Runs(i).constFirst().colour, number % 2 ? kRed : kGreen);
    if (i > 0) {
      ASSERT_EQ(lines.Start(i), lines.Start(i - 1) + lines.TextLength(i - 1) + 1);
    }
  }
  EXPECT_EQ(lines.Start(0), 0);
  const qsizetype before = lines.Count();
  EXPECT_EQ(lines.DropOldest(1000000), before - 1);  // one line always stays
  EXPECT_EQ(lines.Count(), 1);
  EXPECT_EQ(lines.Text(0), u"line 19999"_s);
}

TEST(ChatLines, FindIgnoresCaseStaysWithinALineAndGoesBothWays) {
  ChatLines lines;
  lines.Append(u"Alpha beta\r\ngamma ALPHA\r\n\u20acalph\r\na\r\nlpha alphabet"_s, std::nullopt);
  // Starts: line 0 at 0, 1 at 11, 2 at 23, 3 at 29, 4 at 31.
  const struct {
    const char16_t* wanted;
    qint64 from;
    bool backwards;
    TextSpan found;
  } rows[] = {
      {u"alpha", 0, false, {0, 5}},       {u"alpha", 1, false, {17, 5}},  {u"ALPH", 18, false, {24, 4}},
      {u"alpha", 30, false, {36, 5}},     {u"alpha", 37, false, {}},      {u"a\nlpha", 0, false, {}},
      {u"alpha", 36, true, {17, 5}},      {u"alpha", 17, true, {0, 5}},   {u"alpha", 0, true, {}},
      {u"\u20acALPH", 0, false, {23, 5}}, {u"alph", 1000, true, {36, 4}}, {u"", 0, false, {}},
  };
  for (const auto& row : rows)
    EXPECT_EQ(lines.Find(row.wanted, row.from, row.backwards), row.found)
        << QString::fromUtf16(row.wanted).toStdString() << " from " << row.from;
}

// Every match the in-place scan reports is one that QString's own search
// without regard to case finds in that line, and none is missed: long and
// short one-byte lines side by side (no match may run from one into the
// next), two-byte lines among them, accented letters and overlaps.
TEST(ChatLines, EachMatchFindsWhatAStringSearchFindsLineByLine) {
  ChatLines lines;
  QStringList text;
  for (int i = 0; i < 300; ++i) {
    QString line = QStringLiteral("player%1: Chat number %2, CAF\u00c9 caf\u00e9 aaaa ").arg(i % 7).arg(i);
    if (i % 11 == 0) line += u"\u20ac wide ALPHA alpha"_s;
    if (i % 5 == 0) line = line.left(i % 13);  // short lines, some empty
    if (i % 17 == 0) line += u"\u00b5-unit"_s;
    text.append(line);
  }
  // Ends and starts of lines that would match only across the break.
  text.append(u"ends with alp"_s);
  text.append(u"ha and more"_s);
  lines.Append(text.join(u"\r\n"_s), std::nullopt);
  ASSERT_EQ(lines.Count(), text.size());
  const QString needles[] = {
      u"chat number 2"_s, u"caf\u00e9"_s, u"aa"_s,
      u"alpha"_s,         u"a"_s,         u"NUMBER 299,"_s,
      u"\u03bc-unit"_s,   u"alpha a"_s,   u"zz"_s,
      u"\u20ac WIDE"_s,   u", caf"_s,     u"player6: chat number 230, caf\u00e9 caf\u00e9 aaaa"_s};
  for (const QString& wanted : needles) {
    QList<std::pair<qsizetype, qsizetype>> expected, found;
    for (qsizetype line = 0; line < text.size(); ++line)
      for (qsizetype at = text[line].indexOf(wanted, 0, Qt::CaseInsensitive); at >= 0;
           at = text[line].indexOf(wanted, at + 1, Qt::CaseInsensitive))
        expected.append({line, at});
    lines.EachMatch(wanted, 0, 0, lines.Count(), [&](qsizetype line, qsizetype column) {
      found.append({line, column});
      return true;
    });
    EXPECT_EQ(found, expected) << wanted.toStdString();
    // From a place inside a line, up to a line, and stopping when told.
    found.clear();
    lines.EachMatch(wanted, 40, 3, 120, [&](qsizetype line, qsizetype column) {
      found.append({line, column});
      return found.size() < 5;
    });
    QList<std::pair<qsizetype, qsizetype>> window;
    for (const auto& match : expected)
      if (match >= std::pair<qsizetype, qsizetype>{40, 3} && match.first < 120 && window.size() < 5)
        window.append(match);
    EXPECT_EQ(found, window) << wanted.toStdString() << " from line 40";
  }
}

TEST(ChatLines, ClearingLeavesOneEmptyLine) {
  ChatLines lines;
  lines.Append(u"a\r\nb"_s, kRed);
  lines.Clear();
  EXPECT_EQ(lines.Count(), 1);
  EXPECT_EQ(lines.Length(), 0);
  EXPECT_EQ(lines.PlainText(u"\r\n"), QString());
  lines.Append(u"\r\nnew"_s, kGreen);
  EXPECT_EQ(lines.PlainText(u"\r\n"), u"\r\nnew"_s);
}

}  // namespace
