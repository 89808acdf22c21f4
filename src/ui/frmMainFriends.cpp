#include "core/protocol/ClientMessages.h"
#include "net/modClientTCP.h"
#include "ui/frmMain.h"

#include <QListWidget>
#include <QPalette>

namespace ui {

namespace {
constexpr int kNameRole = Qt::UserRole;
}

// One entry a friend: the list snakes its entries down and across its three
// columns, so a friend's state goes with the name rather than in a column.
void frmMain::SetFriends(const QList<lobby::Friend>& friends) {
  lstFriends->clear();
  const QColor offline = lstFriends->palette().color(QPalette::Disabled, QPalette::Text);
  for (const lobby::Friend& mate : friends) {
    auto* entry = new QListWidgetItem(mate.name + (mate.online ? u" (Online)" : u" (Offline)"), lstFriends);
    entry->setData(kNameRole, mate.name);
    if (!mate.online) entry->setForeground(offline);
  }
}

// As the player list's Profile item does, for the friend picked.
void frmMain::lstFriends_DblClick(const QListWidgetItem* item) {
  if (item) sendPlayerRequest(&sendProfileRequest, item->data(kNameRole).toString());
}

}  // namespace ui
