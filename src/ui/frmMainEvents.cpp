#include "lobby/LobbyEvents.h"
#include "ui/ChatLog.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"
#include "ui/frmSendGetData.h"

#include <QLabel>
#include <QListWidget>

namespace ui {

namespace {
// Olive: no line the server sends has it, and it reads well on the log's ground.
constexpr int kConnectionNoticeColour = 6;
const QString kConnectionLost = QStringLiteral(
    "The connection to the server was lost. To log in again, choose Options, then Login.");
}  // namespace

void frmMain::WatchLobbyEvents() {
  lobby::LobbyEvents& events = lobby::Events();
  // The login tells the local player's staff level and guild only now.
  connect(&events, &lobby::LobbyEvents::LoginConfirmed, this, [this] {
    SetGuildItems();
    ShowStaffMenu();
  });
  connect(&events, &lobby::LobbyEvents::ConnectionLost, this, &frmMain::ConnectionLost);
  connect(lstFriends, &QListWidget::itemDoubleClicked, this, &frmMain::lstFriends_DblClick);
}

// Only a lobby on screen says so: a connection dropped while the login window
// waits is found again by the next login.
void frmMain::ConnectionLost() {
  if (!isVisible()) return;
  modText::AddChatLine(*txtChat, kConnectionLost, kConnectionNoticeColour);
  if (frmSendGetData* status = Windows::installed().find<frmSendGetData>()) status->lblStatus->setText(kConnectionLost);
}

}  // namespace ui
