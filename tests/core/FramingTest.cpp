/*
 * Tests how a byte stream is cut into messages at each 0xED byte and how a message's text is
 * joined from fields and split into them at each zero. Bytes go into a Framer by Append and come
 * out by Next, which gives nothing until a message's end has arrived. What is left over stays in
 * the framer, and the tests follow its size, its removal and the memory held for it.
 */
#include "core/Framing.h"

#include <gtest/gtest.h>

using Framing::Framer;
using namespace Qt::StringLiterals;

namespace {

// Takes messages until Next has none ready; an unfinished tail stays in the framer.
QList<QByteArray> drain(Framer& framer) {
  QList<QByteArray> out;
  while (auto message = framer.Next()) out << message->toByteArray();
  return out;
}

}  // namespace

TEST(Framer, CutsAtEveryPacketEndInOrderKeepingEmptyMessages) {
  const struct {
    QList<QByteArray> pieces;
    QList<QByteArray> messages;
    qsizetype pending;
  } cases[] = {
      {{"a\0x\xED"
        "b\0\xED"_ba},
       {"a\0x"_ba, "b\0"_ba},
       0},
      {{"sa"_ba, "ymsg\0hi"_ba, "\0\xED"_ba}, {"saymsg\0hi\0"_ba}, 0},
      {{"\xED"_ba}, {""_ba}, 0},
      {{"\xED\xED"_ba}, {""_ba, ""_ba}, 0},
      {{"news\xED"_ba}, {"news"_ba}, 0},
      {{"one\xEDtwo"_ba}, {"one"_ba}, 3},
      {{"x"_ba, ""_ba, "y"_ba}, {}, 2},
  };
  for (const auto& c : cases) {
    Framer framer;
    QList<QByteArray> got;
    // Draining after each piece mimics separate reads, so "saymsg\0hi\0" must survive being cut in
    // three.
    for (const QByteArray& piece : c.pieces) {
      framer.Append(piece);
      got << drain(framer);
    }
    EXPECT_EQ(got, c.messages);
    EXPECT_EQ(framer.PendingSize(), c.pending);
  }
}

TEST(Framer, MessageIsReadyOnlyWhenItsEndArrives) {
  Framer framer;
  framer.Append("say"_ba);
  EXPECT_FALSE(framer.Next());
  framer.Append("msg"_ba);
  EXPECT_FALSE(framer.Next());
  framer.Append("\xED"_ba);
  EXPECT_EQ(framer.Next(), ("saymsg"_ba));
}

TEST(Framer, UnterminatedSizeCountsOnlyTheUnfinishedTail) {
  Framer framer;
  // The literals are split because a hex escape takes in every hex digit after it: "\xEDbc" in one
  // piece would not be the end byte and then "bc".
  framer.Append(
      "a\xED"
      "bc\xED"
      "def"_ba);
  EXPECT_EQ(framer.UnterminatedSize(), 3);
  framer.DropUnterminated();
  EXPECT_EQ(drain(framer), (QList<QByteArray>{"a"_ba, "bc"_ba}));
  EXPECT_EQ(framer.PendingSize(), 0);
}

TEST(Framer, ClearForgetsAPartialMessage) {
  Framer framer;
  framer.Append("partial"_ba);
  // Without this the next message would read "partialnew".
  framer.Clear();
  framer.Append("new\xED"_ba);
  EXPECT_EQ(framer.Next(), ("new"_ba));
}

TEST(Framer, ABurstsAllocationGoesBackOnlyOnceEveryMessageIsTaken) {
  Framer framer;
  QByteArray burst;
  // The burst comes to 1,268,750 bytes, far above the 64 KiB checked below, so the two bounds
  // cannot be confused.
  for (int i = 0; i < 50000; ++i) burst += "saymsg\0a line of chat\0"_ba + QByteArray::number(i % 16) + "\0\xED"_ba;
  framer.Append(QByteArray(burst + "unfinished"_ba));
  EXPECT_EQ(drain(framer).size(), 50000);
  framer.ReleaseIdle();  // the unfinished message is still held
  EXPECT_GE(framer.HeldBytes(), burst.size());
  framer.Append("\xED"_ba);
  EXPECT_EQ(drain(framer), QList<QByteArray>{"unfinished"_ba});
  framer.ReleaseIdle();
  EXPECT_LT(framer.HeldBytes(), 64 * 1024);
  framer.Append("small\xED"_ba);
  EXPECT_EQ(drain(framer), QList<QByteArray>{"small"_ba});
  framer.ReleaseIdle();  // an ordinary read's allocation stays for the next
  EXPECT_GT(framer.HeldBytes(), 0);
}

TEST(FieldJoiner, EndsEveryFieldWithFieldSepThenPacketEnd) {
  EXPECT_EQ(Framing::JoinFields(u"BANLIST"), u"BANLIST\u0000\u00ED"_s);
  EXPECT_EQ(Framing::JoinFields(u"saymsg", {u"abc"}), u"saymsg\u0000abc\u0000\u00ED"_s);
  EXPECT_EQ(Framing::JoinFields(QStringList{u"a"_s, QString(), u"b"_s}), u"a\u0000\u0000b\u0000\u00ED"_s);
}

TEST(FieldSplitter, KSeparatorsGiveKPlusOneFields) {
  EXPECT_EQ(Framing::SplitFields(u"news"_s), QStringList{u"news"_s});
  // Three separators give four fields. The separator closing the last field leaves an empty one
  // behind it, so splitting a joined message yields one field more than went in.
  EXPECT_EQ(Framing::SplitFields(u"a\u0000\u0000b\u0000"_s), (QStringList{u"a"_s, QString(), u"b"_s, QString()}));
}
