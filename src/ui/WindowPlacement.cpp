#include "ui/WindowPlacement.h"

#include "platform/Installed.h"
#include "platform/Preferences.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

void centreOver(QWidget& window, const QRect& area) {
  QRect frame = window.frameGeometry();
  frame.moveCenter(area.center());
  window.move(frame.topLeft());
}

// The shown lobby, if there is one.
const QWidget* shownLobby() {
  if (!Installed<Windows>::Exists()) return nullptr;
  const QWidget* lobby = Windows::Installed().Find<frmMain>();
  return lobby && lobby->isVisible() ? lobby : nullptr;
}

// Runs `place` on the window each time it is shown.
class PlaceOnShow final : public QObject {
 public:
  PlaceOnShow(QWidget& window, void (*place)(QWidget&)) : QObject(&window), place_(place) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) place_(*static_cast<QWidget*>(watched));
    return false;
  }

 private:
  void (*place_)(QWidget&);
};

void centreOverLobby(QWidget& window) {
  if (const QWidget* lobby = shownLobby())
    centreOver(window, lobby->frameGeometry());
  else
    CentreOnScreen(window);
}

// Stores the lobby's place once moves and resizes have paused, so a drag
// does not write the settings store at every step.
class PlacementKeeper final : public QObject {
 public:
  explicit PlacementKeeper(QWidget& lobby) : QObject(&lobby), lobby_(lobby) {
    pause_.setSingleShot(true);
    pause_.setInterval(400);
    connect(&pause_, &QTimer::timeout, this, [this] { StoreLobbyPlacement(lobby_); });
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) pause_.start();
    return false;
  }

 private:
  QWidget& lobby_;
  QTimer pause_;
};

}  // namespace

void CentreOnScreen(QWidget& window) {
  if (const QScreen* screen = window.screen()) centreOver(window, screen->availableGeometry());
}

void CentreWhenShown(QWidget& window) { window.installEventFilter(new PlaceOnShow(window, &CentreOnScreen)); }

void CentreOverLobbyWhenShown(QWidget& window) { window.installEventFilter(new PlaceOnShow(window, &centreOverLobby)); }

QRect KeptInside(const QRect& wanted, const QRect& available) {
  QRect kept(wanted.topLeft(), wanted.size().boundedTo(available.size()));
  kept.moveLeft(std::clamp(kept.left(), available.left(), available.right() - kept.width() + 1));
  kept.moveTop(std::clamp(kept.top(), available.top(), available.bottom() - kept.height() + 1));
  return kept;
}

QRect PlacedOnScreens(const QRect& stored, QSize designed, int titleBar, const QList<QRect>& screens) {
  if (screens.isEmpty()) return QRect(stored.topLeft(), stored.size().expandedTo(designed));
  const QRect frame = stored.adjusted(0, -titleBar, 0, 0);
  const auto shared = [&frame](const QRect& screen) {
    const QRect common = frame.intersected(screen);
    return qint64(common.width()) * common.height();
  };
  const QRect screen = *std::max_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
    return shared(a) < shared(b);  // the first of equals: the primary when none holds any
  });
  const QSize room(screen.width(), std::max(0, screen.height() - titleBar));
  const QSize size = stored.size().boundedTo(room).expandedTo(designed);
  // A frame too big for the screen even so keeps its title bar's left end
  // and top on it; the rest runs off the right and the bottom.
  const QRect placed(QPoint(stored.left(), stored.top() - titleBar), size + QSize(0, titleBar));
  const QRect area(screen.topLeft(), screen.size().expandedTo(placed.size()));
  return KeptInside(placed, area).adjusted(0, titleBar, 0, 0);
}

bool RestoreLobbyPlacement(QWidget& lobby) {
  const std::optional<QRect> stored = Preferences::LobbyGeometry();
  return stored && PlaceLobbyOnScreens(lobby, *stored, lobby.size());
}

bool PlaceLobbyOnScreens(QWidget& lobby, const QRect& wanted, QSize designed) {
  QList<QRect> screens;
  if (const QScreen* primary = QGuiApplication::primaryScreen()) screens.append(primary->availableGeometry());
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen != QGuiApplication::primaryScreen()) screens.append(screen->availableGeometry());
  if (screens.isEmpty()) return false;
  // Before the window is shown its frame is not known: the style's title bar
  // is the nearest guess, and a shown one tells the real height.
  const int shownTitleBar = lobby.geometry().top() - lobby.frameGeometry().top();
  const int titleBar = std::max(shownTitleBar, lobby.style()->pixelMetric(QStyle::PM_TitleBarHeight));
  lobby.setGeometry(PlacedOnScreens(wanted, designed, titleBar, screens));
  return true;
}

void RememberLobbyPlacement(QWidget& lobby) { lobby.installEventFilter(new PlacementKeeper(lobby)); }

// A maximised or minimised lobby keeps the place it had before.
void StoreLobbyPlacement(const QWidget& lobby) {
  if (lobby.isMaximized() || lobby.isMinimized() || lobby.isFullScreen()) return;
  Preferences::SetLobbyGeometry(lobby.geometry());
}

}  // namespace ui
