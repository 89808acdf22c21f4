#include "core/Ansi.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Ansi, EveryByteRoundTrips) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  EXPECT_EQ(Ansi::Encode(Ansi::Decode(all)), all);
}

TEST(Ansi, MapsTheWindows1252Letters) {
  EXPECT_EQ(Ansi::Decode("\x80\xED\x9F"), u"€íŸ"_s);
  EXPECT_EQ(Ansi::Encode(u"€í"), QByteArray("\x80\xED"));
  // The undefined bytes stand for the C1 controls of the same value.
  EXPECT_EQ(Ansi::Decode("\x81\x8D\x8F\x90\x9D"), u"\u0081\u008D\u008F\u0090\u009D"_s);
}

TEST(Ansi, CharacterTheCodePageLacksIsSentAsQuestionMark) {
  EXPECT_EQ(Ansi::Encode(u"a\u4E2Db"), QByteArray("a?b"));
  EXPECT_EQ(Ansi::Encode(u"x\U0001F600y"), QByteArray("x?y"));  // a surrogate pair is one character
}
