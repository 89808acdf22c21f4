#include "chat/modText.h"
#include "chatview/ChatLogLimits.h"
#include "chatview/ChatLogView.h"
#include "core/protocol/ClientMessages.h"
#include "features/NoticeLines.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "ui/PlayerListModel.h"
#include "ui/Windows.h"
#include "ui/frmAbout.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmGamesList.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"
#include "ui/frmPreferences.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>

namespace ui {

namespace {
Windows& windows() { return Windows::Installed(); }
}  // namespace

// The way back to the login window. Everything after the unload touches only
// this instance, which the registry has already let go of.
void frmMain::mnuLogin_Click() {
  Relogging = true;
  windows().Unload(*this);
  windows().frmLogin().Widget().show();
  Relogging = false;
}

void frmMain::mnuExit_Click() { windows().Unload(*this); }

void frmMain::mnuDelete_Click() { windows().frmDeleteAccount().Widget().show(); }

void frmMain::mnuSave_Click() { modText::SaveChat(); }

void frmMain::MenuClearChat_Click() { txtChat->clear(); }

void frmMain::MenuCopyChat_Click() { txtChat->copy(); }

void frmMain::mnuPreferences_Click() { OpenPreferences(windows()); }

// Asked for at most once between two load steps, written straight to the
// socket without a yield, and only while connected.
void frmMain::mnuList_Click() {
  if (!GamesRequested) {
    if (!connectedElseSay()) return;
    modClientTCP::Send(protocol::client::GamesList{}, modClientTCP::Pace::NoYield);
    GamesRequested = true;
  }
  windows().frmGamesList().Widget().show();
}

void frmMain::mnuVintrel_Click() { windows().CreateNew<frmAbout>().Widget().show(); }

void frmMain::sendProfileRequest(const QString& playerName) {
  modClientTCP::Send(protocol::client::PlayerStatsPacket{playerName});
}

void frmMain::sendBuddyRequest(const QString& playerName) { modClientTCP::Send(protocol::client::AddBuddy{playerName}); }

void frmMain::MenuProfile_Click() { sendSelectedPlayer(&sendProfileRequest); }

void frmMain::mnuBuddy_Click() { sendSelectedPlayer(&sendBuddyRequest); }

// The selected player's name as the one field; empty when none is selected.
void frmMain::sendSelectedPlayer(PlayerRequest request) {
  const QModelIndex selected = lstPlayers->currentIndex();
  const bool picked = selected.isValid() && lstPlayers->selectionModel()->isSelected(selected);
  sendPlayerRequest(request, picked ? players->Names().at(selected.row()) : QString());
}

bool frmMain::connectedElseSay() {
  if (Connection().IsConnected()) return true;
  features::AddNotice(QStringLiteral("Not connected: log in again to do this."));
  return false;
}

void frmMain::sendPlayerRequest(PlayerRequest request, const QString& name) {
  if (!connectedElseSay()) return;
  request(name);
}

// The chat pop-up opens on the right button's press, not on its release.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtChat->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() == Qt::RightButton) {
      MenuChat->popup(press->globalPosition().toPoint());
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace ui
