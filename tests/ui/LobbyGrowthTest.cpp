/*
 * Checks where the lobby's controls stand as its window grows and shrinks, and where the lobby and
 * the smaller windows open on the screen. A table holds each control's designed place and its gain
 * at twice the designed size; the layout tests turn its twips into pixels and compare them with
 * the real geometry. The remaining tests cover the rule that keeps a window inside the screen, the
 * storing of the lobby's place when it is unloaded, and centring over the lobby or the screen.
 * Sizes are those of the client area, so the menu bar's height is added whenever the window is
 * resized.
 */
#include "chatview/ChatLogView.h"
#include "LobbyFixture.h"
#include "ui/frmStart.h"
#include "platform/Preferences.h"
#include "ui/Twips.h"
#include "ui/WindowPlacement.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmGamesList.h"
#include "ui/frmPreferences.h"
#include "ui/frmProfile.h"
#include "ui/frmSendGetData.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// The lobby's client area as designed, in pixels.
const QSize kDesigned(Twips::Px(8475), Twips::Px(5700));

// A control's designed place in twips, and what it gains when the client area
// is twice the designed size: 565 pixels wider, 380 deeper, of which the tab
// band takes 126 and the players and chat 254.
struct Place {
  const char* name;
  // In twips and relative to the parent widget, as a child's geometry is, except where `inTab` is
  // set.
  int left, top, width, height;
  bool inTab;  // counted from the tab control's top edge, tab strip included
  // In pixels, unlike the four above: `right` and `down` move the control, `wider` and `deeper`
  // stretch it.
  int right, down, wider, deeper;
};
// The order matters, because tests below pick txtChat, txtMsg and cmdSend by index 12, 13 and 14.
// Depths add up to the 380 gained: the frames under the tabs move down by 126 and deepen by 254.
constexpr Place kPlaces[] = {
    {"SSTab1", 0, 0, 8415, 2655, false, 0, 0, 565, 126},
    {"fraGames", 120, 360, 8175, 2055, true, 0, 0, 565, 126},
    {"lstRooms", 120, 240, 7935, 1620, false, 0, 0, 565, 126},
    {"Frame1", 120, 360, 8175, 2055, true, 0, 0, 565, 126},
    {"lstFriends", 120, 240, 7935, 1785, false, 0, 0, 565, 126},
    {"Frame2", 120, 360, 8175, 1935, true, 0, 0, 0, 0},
    {"Label1", 240, 2280, 4215, 255, true, 0, 0, 0, 0},
    {"cmdApply", 7200, 2280, 1095, 255, true, 0, 0, 0, 0},
    {"WebBrowser1", 120, 480, 8175, 1935, true, 0, 0, 565, 126},
    {"fraPlayers", 0, 2760, 1815, 2895, false, 0, 126, 0, 254},
    {"lstPlayers", 120, 240, 1575, 2595, false, 0, 0, 0, 254},
    {"fraChat", 1920, 2760, 6495, 2895, false, 0, 126, 565, 254},
    {"txtChat", 120, 240, 6255, 2175, false, 0, 0, 565, 254},
    {"txtMsg", 120, 2520, 5415, 285, false, 0, 254, 565, 0},
    {"cmdSend", 5640, 2520, 735, 255, false, 565, 254, 0, 0},
};

class LobbyGrowthTest : public LobbyTest {
 protected:
  QWidget& client() { return *lobby().centralWidget(); }
  QWidget& control(const char* name) { return *lobby().findChild<QWidget*>(QString::fromLatin1(name)); }
  QRect designed(const Place& place) {
    // A tab page starts below the strip, while the table counts from the tab control's top, so the
    // strip's height comes off. A top of 360 twips is 24 pixels, and with a strip of 20 the
    // control would stand at 4 in its page.
    const int strip = place.inTab ? lobby().SSTab1->tabBar()->sizeHint().height() : 0;
    return Twips::Rect(place.left, place.top, place.width, place.height).translated(0, -strip);
  }
  void resizeClient(QSize size) {
    // The window holds the menu bar above the client area, so its height is added to get the
    // wanted client size.
    lobby().resize(size + QSize(0, lobby().menuBar()->height()));
    QCoreApplication::processEvents();
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_EQ(client().size(), size);
  }
  // Every control of ours in the lobby and where it stands.
  QHash<QString, QRect> places() {
    QHash<QString, QRect> out;
    // The search goes through all levels, and each geometry is relative to its own parent. Unnamed
    // widgets and those Qt names with "qt_" are skipped. A name used twice would keep only one
    // entry.
    for (const QWidget* widget : client().findChildren<QWidget*>())
      if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"))
        out.insert(widget->objectName(), widget->geometry());
    return out;
  }
};

TEST_F(LobbyGrowthTest, AtTheDesignedSizeEveryControlStandsWhereItWasDesigned) {
  lobby().show();
  QCoreApplication::processEvents();
  // The table describes this size alone, so comparing places at any other would mean nothing.
  ASSERT_EQ(client().size(), kDesigned);
  for (const Place& place : kPlaces) EXPECT_EQ(control(place.name).geometry(), designed(place)) << place.name;
}

TEST_F(LobbyGrowthTest, AtTwiceTheSizeTheListsAndTheLogGrowAndTheInputRowStaysAtTheBottom) {
  lobby().show();
  resizeClient(kDesigned * 2);
  for (const Place& place : kPlaces) {
    // The move comes first, then only the right and bottom edges are pushed out. cmdSend goes from
    // 376, 168 to 941, 422 at the same size; txtChat stays put and deepens from 145 to 399.
    const QRect expected =
        designed(place).translated(place.right, place.down).adjusted(0, 0, place.wider, place.deeper);
    EXPECT_EQ(control(place.name).geometry(), expected) << place.name;
  }
  // The input row keeps its distance from the chat frame's bottom and right edges.
  const QRect frame = lobby().fraChat->geometry();
  // QRect's bottom() is top + height - 1, but both sides use it, so the difference cancels. Here
  // it is 193 - 186 = 7 as designed and 447 - 440 = 7 when doubled.
  EXPECT_EQ(frame.height() - lobby().txtMsg->geometry().bottom(), Twips::Px(2895) - designed(kPlaces[13]).bottom());
  EXPECT_EQ(frame.width() - lobby().cmdSend->geometry().right(), Twips::Px(6495) - designed(kPlaces[14]).right());
}

TEST_F(LobbyGrowthTest, BackAtTheDesignedSizeOrBelowItEveryControlIsAsBuilt) {
  // Taken before the lobby is first shown, so later sizes are compared with the places as built.
  const QHash<QString, QRect> built = places();
  // Guards against comparing two nearly empty lists, which would agree without proving anything.
  ASSERT_GT(built.size(), 30);
  lobby().show();
  // Goes wide and back to the designed size, then wide again and straight to a size below it. At
  // 465 by 300 the controls must keep their places rather than shrink with the window.
  for (const QSize size : {kDesigned * 2, kDesigned, QSize(1300, 500), kDesigned - QSize(100, 80)}) {
    resizeClient(size);
    // The wide sizes are there only to move things; the comparison is for the sizes that follow
    // them.
    if (size.width() > kDesigned.width()) continue;
    EXPECT_EQ(places(), built) << size.width() << "x" << size.height();
  }
}

TEST_F(LobbyGrowthTest, TheFindBarOpenWhileTheWindowGrowsStaysUnderTheLog) {
  lobby().show();
  lobby().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&lobby()));
  // The bar is already a child of the lobby before Ctrl+F, which only has to show it.
  auto* find = lobby().findChild<QWidget*>(QStringLiteral("findChat"));
  ASSERT_NE(find, nullptr);
  QTest::keyClick(&lobby(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(find->isVisible());
  resizeClient(kDesigned * 2);
  const QRect log = lobby().txtChat->geometry();
  // The bar's lower edge stands where the log's would be without it, 254 pixels below the designed
  // one, so the log has to give up the room above.
  EXPECT_EQ(find->geometry().bottom(), designed(kPlaces[12]).bottom() + 254);
  EXPECT_LT(log.bottom(), find->geometry().top());
  EXPECT_EQ(find->geometry().width(), log.width());
}

// A window larger than the screen is first cut to its size, then moved just far enough to fit. For
// 600 by 400 at 5000, 5000 that gives 800 - 600 = 200 and 600 - 400 = 200.
TEST(KeptInside, AWindowIsMovedAndCutToLieInsideTheScreen) {
  const QRect screen(0, 0, 800, 600);
  const std::pair<QRect, QRect> rows[] = {
      {QRect(40, 30, 600, 400), QRect(40, 30, 600, 400)},  {QRect(5000, 5000, 600, 400), QRect(200, 200, 600, 400)},
      {QRect(-300, -20, 600, 400), QRect(0, 0, 600, 400)}, {QRect(700, 10, 600, 400), QRect(200, 10, 600, 400)},
      {QRect(10, 10, 2000, 1500), QRect(0, 0, 800, 600)},
  };
  for (const auto& [wanted, kept] : rows) EXPECT_EQ(ui::KeptInside(wanted, screen), kept) << wanted.x();
  // A screen that does not start at 0, 0, as a second monitor may, pulls the window to its own
  // left edge.
  EXPECT_EQ(ui::KeptInside(QRect(0, 0, 100, 100), QRect(1920, 0, 1280, 1024)), QRect(1920, 0, 100, 100));
}

// The lobby's place goes to the store when the lobby is unloaded and comes back
// with the next lobby, kept on the screen.
TEST_F(LobbyGrowthTest, SizeAndPlaceAreRememberedAndRestoredOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect inside(screen.left() + 40, screen.top() + 30, 700, 480);
  // The second place lies three screen widths to the right, where no part of it is on this screen.
  const QRect rows[] = {inside, inside.translated(screen.width() * 3, 0)};
  for (const QRect& wanted : rows) {
    lobby().show();
    lobby().setGeometry(wanted);
    QCoreApplication::processEvents();
    lobby().mnuLogin->trigger();  // unloads the lobby: the place is stored then
    RunDeferredDeletes();
    // Find only looks, while lobby() would create a new window and hide whether the old one had
    // gone.
    ASSERT_EQ(windows().Find<ui::frmMain>(), nullptr);
    // The place is stored as it was, even off the screen; it is fitted only when the next lobby
    // takes it up, as the line below checks.
    EXPECT_EQ(Preferences::LobbyGeometry(), wanted);
    EXPECT_EQ(lobby().geometry(), ui::KeptInside(wanted, screen));
  }
}

TEST_F(LobbyGrowthTest, ALobbyNeverPlacedBeforeOpensInTheCentreOfTheScreen) {
  QSettings().remove(QStringLiteral("Preferences/LobbyGeometry"));  // another test of this process may have stored one
  ASSERT_EQ(Preferences::LobbyGeometry(), std::nullopt);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  lobby().show();
  QCoreApplication::processEvents();
  EXPECT_LE((lobby().frameGeometry().center() - screen.center()).manhattanLength(),
            4);  // the menu bar settles once shown
  EXPECT_EQ(client().size(), kDesigned);
}

// The windows that have no place of their own open over the lobby.
TEST_F(LobbyGrowthTest, SmallWindowsOpenCentredOverTheShownLobbyOrElseOnTheScreen) {
  // Functions rather than windows, so each is opened inside the loop, after the lobby is shown.
  // The written return type is needed, since without it the lambdas would return by value and a
  // QWidget cannot be copied.
  const std::pair<const char*, std::function<QWidget&()>> rows[] = {
      {"games list", [&]() -> QWidget& { return windows().frmGamesList(); }},
      {"delete account", [&]() -> QWidget& { return windows().frmDeleteAccount(); }},
      {"status", [&]() -> QWidget& { return windows().frmSendGetData(); }},
      {"profile", [&]() -> QWidget& { return windows().CreateNew<ui::frmProfile>(); }},
      {"preferences", [&]() -> QWidget& { return windows().Single<ui::frmPreferences>(); }},
  };
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const auto& [name, open] : rows) {
    SCOPED_TRACE(name);
    // Near the screen's corner, so its centre differs from the screen's: about 320, 225 from that
    // corner, where an 800 by 600 screen has 400, 300.
    lobby().setGeometry(QRect(screen.topLeft() + QPoint(20, 15), QSize(600, 420)));
    lobby().show();
    QWidget& window = open();
    window.show();
    // Two pixels of slack, counted across and down together, allow for rounding when odd sizes are
    // halved.
    EXPECT_LE((window.frameGeometry().center() - lobby().frameGeometry().center()).manhattanLength(), 2);
    window.hide();
    lobby().hide();
    // The same window is shown again without the lobby, so its place must be worked out at each
    // showing and not kept from the first.
    window.show();
    EXPECT_LE((window.frameGeometry().center() - screen.center()).manhattanLength(), 2);
    window.hide();
  }
}

}  // namespace
