#include "audio/modSound.h"
#include "data/ModINI.h"
#include "lobby/LobbyEvents.h"
#include "ui/frmMain.h"

#include <QListWidget>

namespace ui {

void frmMain::watchLobbyEvents() {
  lobby::LobbyEvents& events = lobby::Events();
  // The login tells the local player's staff level and guild only now.
  connect(&events, &lobby::LobbyEvents::LoginConfirmed, this, [this] {
    setGuildItems();
    hideStaffMenusAboveTheLogin();
    showStaffMenu();
    showListsConnected(true);
  });
  // The last names stay, greyed, until the next login's lists replace them.
  connect(&events, &lobby::LobbyEvents::ConnectionLost, this, [this] { showListsConnected(false); });
  connect(&events, &lobby::LobbyEvents::ServerRestarting, this, [this] { showListsConnected(false); });
  connect(lstFriends, &QListWidget::itemDoubleClicked, this, &frmMain::lstFriends_DblClick);
  // The Options tab's room sounds, read from config.ini when they play.
  const auto play = [](const QString& key) {
    modSound::PlaySoundFile(ModINI::ReadINI(QStringLiteral("SOUND"), key, ModINI::ConfigFile()));
  };
  connect(&events, &lobby::LobbyEvents::RoomJoined, this, [play] { play(QStringLiteral("JoinRoom")); });
  connect(&events, &lobby::LobbyEvents::RoomLeft, this, [play] { play(QStringLiteral("LeaveRoom")); });
}

void frmMain::showListsConnected(bool connected) {
  lstPlayers->setEnabled(connected);
  lstFriends->setEnabled(connected);
}

}  // namespace ui
