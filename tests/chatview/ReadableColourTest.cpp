#include "ui/ChatLog.h"
#include "chatview/ReadableColour.h"

#include <gtest/gtest.h>

namespace {

using chatview::ContrastRatio;
using chatview::ReadableOn;

TEST(ReadableColour, ContrastRatioRunsFromOneToTwentyOne) {
  EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::black), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(QColor(128, 0, 0), QColor(128, 0, 0)), 1.0);
  EXPECT_NEAR(ContrastRatio(QColor(128, 128, 128), Qt::black), 5.32, 0.01);
}

// Every palette colour on the log's black ground: those below 3:1 become the
// least lighter shade of themselves that reaches it; the rest stay as they are.
TEST(ReadableColour, EveryPaletteColourIsReadableOnTheBlackGround) {
  struct Row {
    int index;
    bool lightened;
  };
  const Row rows[] = {{0, true},   {1, true},   {2, false},  {3, false}, {4, true},   {5, true},
                      {6, false},  {7, false},  {8, false},  {9, true},  {10, false}, {11, false},
                      {12, false}, {13, false}, {14, false}, {15, false}};
  const QColor ground(Qt::black);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    const QColor colour = *modText::PaletteColour(row.index);
    const QColor shown = ReadableOn(colour, ground);
    EXPECT_GE(ContrastRatio(shown, ground), chatview::kReadableRatio);
    EXPECT_EQ(ContrastRatio(colour, ground) < chatview::kReadableRatio, row.lightened);
    if (!row.lightened) {
      EXPECT_EQ(shown, colour);
      continue;
    }
    EXPECT_LT(ContrastRatio(shown, ground), 3.1);  // no lighter than it needs to be
    EXPECT_GE(shown.red(), colour.red());
    EXPECT_GE(shown.green(), colour.green());
    EXPECT_GE(shown.blue(), colour.blue());
    // Still its own hue: the strongest channel stays the strongest.
    if (colour != Qt::black) {
      EXPECT_EQ(shown.hue(), colour.hue());
    }
  }
}

TEST(ReadableColour, OnALightGroundAFaintColourIsDarkened) {
  const QColor faint(255, 255, 0), ground(Qt::white);
  const QColor shown = ReadableOn(faint, ground);
  EXPECT_GE(ContrastRatio(shown, ground), chatview::kReadableRatio);
  EXPECT_LT(shown.red(), faint.red());
  EXPECT_EQ(ReadableOn(Qt::black, ground), QColor(Qt::black));
}

}  // namespace
