/*
 * Checks how a high contrast desktop is recognised from its theme names and what that changes in
 * the lobby's chat log. The lobby tests set GTK_THEME before their first call of lobby(), since
 * that call creates the window whose palette they read, and put the variable back at the end.
 */
#include "LobbyFixture.h"
#include "chatview/ChatLogView.h"
#include "chatview/ReadableColour.h"
#include "platform/HighContrast.h"
#include "ui/ChatLog.h"

#include <QApplication>

namespace {

// One matching name among the three is enough, whatever its case and with or without a space:
// "highcontrast" and "Breeze High Contrast" both count, "Adwaita:dark" does not.
TEST(HighContrast, TheDesktopSaysSoByItsThemeName) {
  const struct {
    HighContrast::DesktopThemes themes;
    bool high;
  } cases[] = {
      {{}, false},
      {{u"Adwaita"_qs, u"Adwaita-dark"_qs, u"BreezeDark"_qs}, false},
      {{u"HighContrast"_qs, {}, {}}, true},
      {{u"Adwaita:dark"_qs, u"HighContrastInverse"_qs, {}}, true},
      {{{}, {}, u"Breeze High Contrast"_qs}, true},
      {{u"highcontrast"_qs, {}, {}}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HighContrast::IsHighContrast(c.themes), c.high)
        << c.themes.gtkThemeVariable.toStdString() << "/" << c.themes.gtkSettingsTheme.toStdString() << "/"
        << c.themes.kdeColorScheme.toStdString();
}

// The colour the log shows its last line in.
QColor LastLineColour(const chatview::ChatLogView& log) {
  // The first run stands for the whole line; a line with no runs or no colour of its own gives an
  // invalid QColor.
  const auto runs = log.Lines().Runs(log.LineCount() - 1);
  return runs.isEmpty() || !runs.first().colour ? QColor() : QColor(*runs.first().colour);
}

TEST_F(LobbyTest, OnAHighContrastDesktopTheLogKeepsTheDesktopsGroundAndText) {
  // A null array means the variable was not set, which the last line needs to tell from one set to
  // nothing.
  const QByteArray before = qgetenv("GTK_THEME");
  qputenv("GTK_THEME", "HighContrast");
  QPalette light = QApplication::palette();
  light.setColor(QPalette::Base, Qt::white);
  light.setColor(QPalette::Text, Qt::black);
  QApplication::setPalette(light);
  chatview::ChatLogView& log = *lobby().txtChat;
  EXPECT_EQ(log.palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(log.palette().color(QPalette::Text), QColor(Qt::black));
  // Bright yellow hardly shows on white, so the line passes only if the log adapts its colour to
  // the ground.
  modText::AddChatLine(log, QStringLiteral("bright yellow"), 14);
  QCoreApplication::processEvents();  // the end of the burst
  EXPECT_GE(chatview::ContrastRatio(LastLineColour(log), Qt::white), chatview::kReadableRatio);
  before.isNull() ? qunsetenv("GTK_THEME") : qputenv("GTK_THEME", before);
}

TEST_F(LobbyTest, OtherwiseTheLogKeepsItsConsoleGround) {
  const QByteArray before = qgetenv("GTK_THEME");
  qputenv("GTK_THEME", "Adwaita");
  EXPECT_EQ(lobby().txtChat->palette().color(QPalette::Base), QColor(Qt::black));
  before.isNull() ? qunsetenv("GTK_THEME") : qputenv("GTK_THEME", before);
}

}  // namespace
