#include "lobby/LobbyEvents.h"
#include "ui/frmMain.h"

#include <QListWidget>

namespace ui {

void frmMain::WatchLobbyEvents() {
  lobby::LobbyEvents& events = lobby::Events();
  // The login tells the local player's staff level and guild only now.
  connect(&events, &lobby::LobbyEvents::LoginConfirmed, this, [this] {
    SetGuildItems();
    ShowStaffMenu();
  });
  connect(lstFriends, &QListWidget::itemDoubleClicked, this, &frmMain::lstFriends_DblClick);
}

}  // namespace ui
