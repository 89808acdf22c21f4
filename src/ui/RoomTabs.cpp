#include "ui/RoomTabs.h"

#include "chatview/ChatAnnouncer.h"
#include "chatview/ChatFindBar.h"
#include "chatview/ChatLogView.h"
#include "lobby/LobbyEvents.h"
#include "net/modClientTCP.h"
#include "platform/Platform.h"
#include "platform/TimerAlarm.h"
#include "ui/ChatLog.h"
#include "ui/LobbyChatView.h"
#include "ui/frmMain.h"

#include <QGroupBox>
#include <QListWidget>
#include <QTabBar>

namespace ui {

namespace {

const QString kLobbyTab = QStringLiteral("Lobby");

QString withUnread(const QString& title, int unread) {
  return unread > 0 ? QStringLiteral("%1 (%2)").arg(title).arg(unread) : title;
}

QString playersText(int players) {
  return players == 1 ? QStringLiteral("1 player") : QStringLiteral("%1 players").arg(players);
}

}  // namespace

struct RoomTabs::Room {
  QString name;
  QString title;
  chatview::ChatLogView* log;
  chatview::ChatFindBar* find;
  QListWidget* members;
  chatview::ChatAnnouncer* announcer = nullptr;
  int unread = 0;
};

RoomTabs::RoomTabs(frmMain& lobby) : QObject(&lobby), lobby_(lobby), bar_(new QTabBar(lobby.fraChat)) {
  bar_->setObjectName(QStringLiteral("tabRooms"));
  bar_->setAccessibleName(QStringLiteral("Chat rooms"));
  bar_->setTabsClosable(true);
  bar_->setExpanding(false);
  bar_->setDocumentMode(true);
  bar_->addTab(kLobbyTab);
  // The lobby's own chat cannot be left.
  for (const QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide}) {
    QWidget* close = bar_->tabButton(0, side);
    bar_->setTabButton(0, side, nullptr);
    delete close;
  }
  bar_->hide();
  logArea_ = lobby.txtChat->geometry();
  connect(bar_, &QTabBar::currentChanged, this, &RoomTabs::show);
  connect(bar_, &QTabBar::tabCloseRequested, this, &RoomTabs::leaveAsked);
  // What the lobby's chat says while a room's tab is shown is unread.
  connect(&lobby::Events(), &lobby::LobbyEvents::ChatLineReceived, this, [this] {
    if (bar_->isHidden() || bar_->currentIndex() == 0) return;
    ++lobbyUnread_;
    caption(0);
  });
  connect(lobby.lstRooms, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { modClientTCP::JoinListedRoom(lobby_.lstRooms->row(item)); });
}

RoomTabs::~RoomTabs() { qDeleteAll(rooms_); }

RoomTabs::Room* RoomTabs::find(const QString& room) {
  for (Room* r : std::as_const(rooms_)) {
    if (r->name.compare(room, Qt::CaseInsensitive) == 0) return r;
  }
  return nullptr;
}

int RoomTabs::tabOf(const Room& room) const { return int(rooms_.indexOf(&room)) + 1; }

void RoomTabs::OpenRoom(const QString& room, const QString& title, const QStringList& members) {
  if (find(room)) return SetRoomMembers(room, members);
  auto* r =
      new Room{room, title, new chatview::ChatLogView(lobby_.fraChat), nullptr, new QListWidget(lobby_.fraPlayers)};
  // The lobby log's look: its console colours, and its font by sharing its
  // parent, so that both follow the text scale.
  r->log->setPalette(lobby_.txtChat->palette());
  r->log->setAccessibleName(QStringLiteral("Chat log of %1").arg(title));
  // Its first line says where the user is; each line after it comes below.
  r->log->setPlainText(QStringLiteral("You are in %1.").arg(title));
  r->log->hide();
  r->find = &AttachLogHelpers(lobby_, *r->log);
  // A room's lines are told to a screen reader as the lobby's are.
  r->announcer = new chatview::ChatAnnouncer(*r->log, *Platform::Installed().ticks, std::make_unique<TimerAlarm>());
  r->members->setUniformItemSizes(true);
  r->members->setAccessibleName(QStringLiteral("Players in %1").arg(title));
  r->members->hide();
  rooms_.append(r);
  SetRoomMembers(room, members);
  // The lobby log's find bar docked in the log's old place: it goes first.
  if (rooms_.size() == 1) lobby_.findChat->Close();
  const int tab = bar_->addTab(title);
  for (const QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide}) {
    if (QWidget* close = bar_->tabButton(tab, side)) close->setAccessibleName(QStringLiteral("Leave %1").arg(title));
  }
  place();
  // Joined by the user: the room is where they want to talk now.
  bar_->setCurrentIndex(tabOf(*r));
}

void RoomTabs::SetRoomMembers(const QString& room, const QStringList& members) {
  Room* r = find(room);
  if (!r) return;
  r->members->clear();
  r->members->addItems(members);
}

void RoomTabs::AddEarlierRoomLine(const QString& room, const QString& text, int colourIndex, QTime said) {
  if (Room* r = find(room)) modText::AddEarlierChatLine(*r->log, text, colourIndex, said);
}

void RoomTabs::AddRoomLine(const QString& room, const QString& text, int colourIndex) {
  Room* r = find(room);
  if (!r) return;
  modText::AddChatLine(*r->log, text, colourIndex);
  if (bar_->currentIndex() == tabOf(*r)) return;
  ++r->unread;
  caption(tabOf(*r));
}

void RoomTabs::CloseRoom(const QString& room) {
  Room* r = find(room);
  if (!r) return;
  const int tab = tabOf(*r);
  if (bar_->currentIndex() == tab) bar_->setCurrentIndex(0);
  rooms_.removeOne(r);
  bar_->removeTab(tab);
  r->find->Close();
  r->find->deleteLater();
  r->log->deleteLater();
  r->members->deleteLater();
  r->announcer->deleteLater();
  delete r;
  if (rooms_.isEmpty()) {
    lobby_.findChat->Close();
    place();
  }
}

QString RoomTabs::ShownRoom() {
  const int tab = bar_->currentIndex();
  return tab > 0 && tab <= rooms_.size() ? rooms_[tab - 1]->name : QString();
}

QString RoomTabs::ShownLogText() { return modText::ChatText(ShownLog()); }

void RoomTabs::SetListedRoomPlayers(int row, int players) {
  QListWidgetItem* item = lobby_.lstRooms->item(row);
  if (!item) return;
  item->setToolTip(playersText(players));
  item->setData(Qt::AccessibleDescriptionRole, playersText(players));
}

void RoomTabs::RemoveListedRoom(int row) { delete lobby_.lstRooms->takeItem(row); }

chatview::ChatLogView& RoomTabs::ShownLog() {
  const int tab = bar_->currentIndex();
  return tab > 0 && tab <= rooms_.size() ? *rooms_[tab - 1]->log : *lobby_.txtChat;
}

chatview::ChatFindBar* RoomTabs::ShownFindBar() {
  const int tab = bar_->currentIndex();
  return tab > 0 && tab <= rooms_.size() ? rooms_[tab - 1]->find : nullptr;
}

// The grow layout has just put the lobby's log in its whole place.
void RoomTabs::Relayout() {
  logArea_ = lobby_.txtChat->geometry();
  place();
}

// The tab row takes the top of the log's whole place, every log the rest,
// and each member list the player list's place.
void RoomTabs::place() {
  const bool tabs = !rooms_.isEmpty();
  bar_->setVisible(tabs);
  QRect logs = logArea_;
  if (tabs) {
    const int height = bar_->sizeHint().height();
    bar_->setGeometry(logs.left(), logs.top(), logs.width(), height);
    logs.setTop(logs.top() + height);
  }
  lobby_.txtChat->setGeometry(logs);
  for (Room* r : std::as_const(rooms_)) {
    r->log->setGeometry(logs);
    r->find->Relayout();
    r->members->setGeometry(lobby_.lstPlayers->geometry());
  }
}

int RoomTabs::Unread(int tab) const { return tab == 0 ? lobbyUnread_ : rooms_.value(tab - 1)->unread; }

chatview::ChatLogView* RoomTabs::LogOf(const QString& room) {
  Room* r = find(room);
  return r ? r->log : nullptr;
}

QListWidget* RoomTabs::MembersOf(const QString& room) {
  Room* r = find(room);
  return r ? r->members : nullptr;
}

// Shows the tab's log and member list in place of the others; what was
// unread in it is read now.
void RoomTabs::show(int tab) {
  if (tab < 0) return;
  lobby_.findChat->Close();
  for (Room* r : std::as_const(rooms_)) r->find->Close();
  const Room* shown = tab > 0 && tab <= rooms_.size() ? rooms_[tab - 1] : nullptr;
  lobby_.txtChat->setVisible(!shown);
  lobby_.lstPlayers->setVisible(!shown);
  for (Room* r : std::as_const(rooms_)) {
    r->log->setVisible(r == shown);
    r->members->setVisible(r == shown);
  }
  if (shown) {
    rooms_[tab - 1]->unread = 0;
  } else {
    lobbyUnread_ = 0;
  }
  caption(tab);
}

void RoomTabs::caption(int tab) {
  if (tab == 0) return bar_->setTabText(0, withUnread(kLobbyTab, lobbyUnread_));
  const Room* r = rooms_.value(tab - 1);
  if (r) bar_->setTabText(tab, withUnread(r->title, r->unread));
}

// The tab goes when the server says the user left; without a connection
// there is nobody to ask, and the room is left here at once.
void RoomTabs::leaveAsked(int tab) {
  const Room* r = rooms_.value(tab - 1);
  if (tab <= 0 || !r) return;
  if (modClientTCP::IsConnected()) return modClientTCP::SendLeaveRoom(r->name);
  const QString name = r->name;
  modClientTCP::state().Rooms.Leave(name);
  CloseRoom(name);
}

}  // namespace ui
