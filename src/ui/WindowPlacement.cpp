#include "ui/WindowPlacement.h"

#include "platform/Installed.h"
#include "platform/Preferences.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

void CentreOver(QWidget& window, const QRect& area) {
  QRect frame = window.frameGeometry();
  frame.moveCenter(area.center());
  window.move(frame.topLeft());
}

// The shown lobby, if there is one.
const QWidget* ShownLobby() {
  if (!Installed<Windows>::exists()) return nullptr;
  const QWidget* lobby = Windows::installed().find<frmMain>();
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

void CentreOverLobby(QWidget& window) {
  if (const QWidget* lobby = ShownLobby())
    CentreOver(window, lobby->frameGeometry());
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
  if (const QScreen* screen = window.screen()) CentreOver(window, screen->availableGeometry());
}

void CentreWhenShown(QWidget& window) { window.installEventFilter(new PlaceOnShow(window, &CentreOnScreen)); }

void CentreOverLobbyWhenShown(QWidget& window) { window.installEventFilter(new PlaceOnShow(window, &CentreOverLobby)); }

QRect KeptInside(const QRect& wanted, const QRect& available) {
  QRect kept(wanted.topLeft(), wanted.size().boundedTo(available.size()));
  kept.moveLeft(std::clamp(kept.left(), available.left(), available.right() - kept.width() + 1));
  kept.moveTop(std::clamp(kept.top(), available.top(), available.bottom() - kept.height() + 1));
  return kept;
}

bool RestoreLobbyPlacement(QWidget& lobby) {
  const std::optional<QRect> stored = Preferences::LobbyGeometry();
  if (!stored) return false;
  const QScreen* screen = QGuiApplication::screenAt(stored->center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return false;
  lobby.setGeometry(KeptInside(*stored, screen->availableGeometry()));
  return true;
}

void RememberLobbyPlacement(QWidget& lobby) { lobby.installEventFilter(new PlacementKeeper(lobby)); }

// A maximised or minimised lobby keeps the place it had before.
void StoreLobbyPlacement(const QWidget& lobby) {
  if (lobby.isMaximized() || lobby.isMinimized() || lobby.isFullScreen()) return;
  Preferences::SetLobbyGeometry(lobby.geometry());
}

}  // namespace ui
