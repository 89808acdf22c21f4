#include "lobby/LobbyEvents.h"
#include "ui/frmMain.h"

#include <QListWidget>

namespace ui {

void frmMain::WatchLobbyEvents() {
  lobby::LobbyEvents& events = lobby::Events();
  // The login tells the local player's staff level and guild only now.
  connect(&events, &lobby::LobbyEvents::LoginConfirmed, this, [this] {
    SetGuildItems();
    HideStaffMenusAboveTheLogin();
    ShowStaffMenu();
    ShowListsConnected(true);
  });
  // The last names stay, greyed, until the next login's lists replace them.
  connect(&events, &lobby::LobbyEvents::ConnectionLost, this, [this] { ShowListsConnected(false); });
  connect(lstFriends, &QListWidget::itemDoubleClicked, this, &frmMain::lstFriends_DblClick);
}

void frmMain::ShowListsConnected(bool connected) {
  lstPlayers->setEnabled(connected);
  lstFriends->setEnabled(connected);
}

}  // namespace ui
