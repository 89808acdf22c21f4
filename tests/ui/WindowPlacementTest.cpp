// Where the lobby opens from a stored place, and the size it keeps through
// the home page's first showing while maximised.
#include "LobbyFixture.h"
#include "platform/Preferences.h"
#include "platform/widgets/WebView.h"
#include "ui/WindowPlacement.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

const QSize kDesigned(560, 400);
constexpr int kTitleBar = 24;
const QRect kLeft(0, 0, 1920, 1050);      // the primary, a task bar below
const QRect kRight(1920, 0, 1280, 1024);  // beside it
const QRect kSmall(0, 0, 500, 350);       // smaller than the designed size

TEST(PlacedOnScreens, AtLeastTheDesignedSizeWithTheTitleBarOnAScreenThatExists) {
  struct Row {
    const char* label;
    QRect stored;
    QList<QRect> screens;
    QRect placed;
  };
  const Row rows[] = {
      {"fits as stored", QRect(100, 80, 700, 500), {kLeft, kRight}, QRect(100, 80, 700, 500)},
      {"on the second screen", QRect(2000, 100, 700, 500), {kLeft, kRight}, QRect(2000, 100, 700, 500)},
      {"1x1 grows to the designed size", QRect(100, 80, 1, 1), {kLeft}, QRect(100, 80, 560, 400)},
      {"narrow only grows in width", QRect(100, 80, 1, 600), {kLeft}, QRect(100, 80, 560, 600)},
      {"title bar above the top", QRect(100, 0, 700, 500), {kLeft}, QRect(100, kTitleBar, 700, 500)},
      {"far above and left", QRect(-5000, -5000, 700, 500), {kLeft}, QRect(0, kTitleBar, 700, 500)},
      {"below and right of everything", QRect(9000, 9000, 700, 500), {kLeft}, QRect(1220, 550, 700, 500)},
      {"on a screen that is gone", QRect(2000, 100, 700, 500), {kLeft}, QRect(1220, 100, 700, 500)},
      {"most of it on the right screen", QRect(1800, 100, 700, 500), {kLeft, kRight}, QRect(1920, 100, 700, 500)},
      {"screen to the left of the primary",
       QRect(-900, 50, 700, 500),
       {kLeft, QRect(-1280, 0, 1280, 1024)},
       QRect(-900, 50, 700, 500)},
      {"bigger than the screen is cut to it",
       QRect(50, 50, 3000, 2000),
       {kLeft},
       QRect(0, kTitleBar, 1920, 1050 - kTitleBar)},
      {"a small screen keeps the designed size and the title bar's corner",
       QRect(300, 300, 700, 500),
       {kSmall},
       QRect(0, kTitleBar, 560, 400)},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ui::PlacedOnScreens(row.stored, kDesigned, kTitleBar, row.screens), row.placed) << row.label;
}

class StoredPlacementTest : public LobbyTest {
 protected:
  QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
  // The lobby's size before a stored place is given: its designed size.
  QSize designed() {
    QSettings().remove(QStringLiteral("Preferences/LobbyGeometry"));
    const QSize size = lobby().size();
    UnloadLobby();
    return size;
  }
  void UnloadLobby() {
    lobby().mnuLogin->trigger();  // unloads the lobby as a new login does
    RunDeferredDeletes();
    ASSERT_EQ(windows().Find<ui::frmMain>(), nullptr);
  }
};

TEST_F(StoredPlacementTest, ATinyOrLostPlaceOpensTheLobbyWholeOnTheScreen) {
  const QSize size = designed();
  const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const QRect rows[] = {QRect(screen().left() + 10, screen().top() + 40, 1, 1),
                        QRect(screen().left() - 4000, screen().top() - 3000, 1, 19),
                        QRect(screen().right() + 5000, screen().top(), size.width(), size.height())};
  for (const QRect& stored : rows) {
    Preferences::SetLobbyGeometry(stored);
    ui::frmMain& window = lobby();
    const QRect placed = window.geometry();
    EXPECT_GE(placed.width(), size.width()) << stored.x();
    EXPECT_GE(placed.height(), size.height()) << stored.x();
    EXPECT_TRUE(screen().contains(placed.adjusted(0, -titleBar, 0, 0))) << stored.x();
    window.show();
    QCoreApplication::processEvents();
    const QRect send(window.cmdSend->mapTo(&window, QPoint(0, 0)), window.cmdSend->size());
    EXPECT_TRUE(window.rect().contains(send)) << "Send is cut off, " << stored.x();
    UnloadLobby();
  }
}

// The engine's page does to the lobby what Qt does when a native child
// needs a surface of another kind: right after the page is made, the
// top-level's native window is made anew, here at the maximised size, with
// no normal size of its own.
struct RecreatingPage final : WebPage {
  explicit RecreatingPage(QWidget& parent) {
    QTimer::singleShot(0, &parent, [&parent] {
      QWindow* native = parent.window()->windowHandle();
      native->destroy();
      native->create();
      native->setVisible(true);
    });
  }
  void Navigate(const QUrl&) override {}
};

TEST_F(LobbyTest, TheLobbyGoesBackToItsNormalSizeAfterTheHomePageFirstShowedWhileMaximised) {
  app.program().platform().newWebPage = [](QWidget& parent) { return std::make_unique<RecreatingPage>(parent); };
  ui::frmMain& window = lobby();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect normal(screen.left() + 60, screen.top() + 50, window.width() + 20, window.height() + 10);
  window.setGeometry(normal);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.showMaximized();
  QCoreApplication::processEvents();
  ASSERT_TRUE(window.isMaximized());
  ASSERT_NE(window.geometry().size(), normal.size());

  window.SSTab1->setCurrentIndex(3);  // the page is made now
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.isMaximized());  // the page changes nothing the user sees
  window.showNormal();
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.isMaximized());
  EXPECT_EQ(window.geometry(), normal);

  // Maximised and back once more, with the page already there: as any window.
  window.showMaximized();
  QCoreApplication::processEvents();
  window.showNormal();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.geometry(), normal);
}

}  // namespace
