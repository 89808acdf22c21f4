/*
 * Pins down how text becomes numbers and numbers become text. The Leading functions read as much
 * of the front as makes a number, while the Strict ones take the whole text or give nullopt. The
 * integer forms round first and check the range afterwards, so either family can still refuse a
 * value that is too large.
 */
#include "core/Numbers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Numbers;

// Blanks are skipped even between digits or after the sign, so " 1 7x" is 17 and "- 5" is -5.
// Exponents are not read: "1e3" stops at the "e" and gives 1.
TEST(Numbers, LeadingNumberReadsWhatItCanAndNeverFails) {
  const struct {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"17", 17},        {u" 1 7x", 17},   {u"12abc", 12},    {u"abc", 0},   {u"", 0},
      {u"-3", -3},        {u"- 5", -5},     {u"+2.5", 2.5},    {u"1.5.3", 1.5}, {u".5", 0.5},
      {u"16246 ", 16246}, {u"1e3", 1},      {u"-", 0},         {u"  ", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << QStringView(c.text).toString().toStdString();
}

// Blanks may stand around the number but not within it, and an exponent counts here, so "1e3" is
// 1000. A value beyond the range of double, such as 1e999, is refused rather than turned into
// infinity.
TEST(Numbers, StrictNumberAcceptsOnlyANumber) {
  const struct {
    const char16_t* text;
    std::optional<double> value;
  } cases[] = {
      {u"1", 1.0},  {u" 1.0 ", 1.0}, {u"-2.5", -2.5}, {u"+7", 7.0},  {u"1e3", 1000.0}, {u"1.5E-1", 0.15},
      {u".5", 0.5}, {u"5.", 5.0},    {u"", {}},       {u" ", {}},    {u"abc", {}},      {u"1x", {}},
      {u"1 2", {}}, {u".", {}},      {u"1e", {}},     {u"--1", {}},  {u"0x10", {}},     {u"1e999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(StrictNumber(c.text), c.value) << QStringView(c.text).toString().toStdString();
}

TEST(Numbers, IntegerConversionsRoundHalfToEvenAndCheckTheRange) {
  EXPECT_EQ(StrictLong(u"2.5"), 2);
  EXPECT_EQ(StrictLong(u"3.5"), 4);
  EXPECT_EQ(StrictLong(u"-2.5"), -2);
  EXPECT_EQ(StrictLong(u"2147483647"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(StrictLong(u"2147483648"), std::nullopt);
  EXPECT_EQ(StrictInt16(u"32767"), 32767);
  EXPECT_EQ(StrictInt16(u"32768"), std::nullopt);
  // Rounds to -32768 before the range is checked, so a value slightly outside the limits still
  // fits.
  EXPECT_EQ(StrictInt16(u"-32768.4"), -32768);
  EXPECT_EQ(StrictByte(u"255.4"), 255);
  EXPECT_EQ(StrictByte(u"255.5"), std::nullopt);  // rounds to 256
  EXPECT_EQ(StrictByte(u"-0.4"), 0);
  EXPECT_EQ(StrictByte(u"-1"), std::nullopt);
  // Reading the front of the text cannot fail, but fitting the result into 32 bits can.
  EXPECT_EQ(LeadingLong(u"99999999999"), std::nullopt);
  EXPECT_EQ(LeadingLong(u"0.5"), 0);
  EXPECT_EQ(LeadingLong(u"1.5"), 2);
}

// The whole text must be a number equal to 1: "1x" is not cut to 1 and 0.9 is not rounded up to
// it.
TEST(Numbers, FlagIsOnOnlyForTheNumberOne) {
  EXPECT_TRUE(IsOn(u"1"));
  EXPECT_TRUE(IsOn(u" 1.0"));
  for (const char16_t* off : {u"0", u"", u"2", u"yes", u"1x", u"0.9"}) EXPECT_FALSE(IsOn(off)) << QStringView(off).toString().toStdString();
}

TEST(Numbers, DefaultTexts) {
  EXPECT_EQ(IntegerText(-42), u"-42");
  EXPECT_EQ(DoubleText(17), u"17");
  EXPECT_EQ(DoubleText(-3), u"-3");
  EXPECT_EQ(DoubleText(0), u"0");
  // Negative zero loses its sign.
  EXPECT_EQ(DoubleText(-0.0), u"0");
  EXPECT_EQ(DoubleText(2.5), u"2.5");
  EXPECT_EQ(DoubleText(0.1), u"0.1");
  // The text must carry enough digits to read back as exactly the same double.
  EXPECT_EQ(StrictNumber(DoubleText(1.0 / 3)), 1.0 / 3);
  // Whole values stay plain digits where a shorter exponent form exists.
  EXPECT_EQ(DoubleText(100000), u"100000");
  EXPECT_EQ(DoubleText(-2e6), u"-2000000");
  EXPECT_EQ(DoubleText(1e21), u"1000000000000000000000");
  EXPECT_EQ(DoubleText(1.5e-7), u"1.5e-07");
}
