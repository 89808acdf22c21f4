#pragma once

#include "lobby/RoomsView.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

class QListWidget;
class QTabBar;

namespace chatview {
class ChatAnnouncer;
class ChatFindBar;
class ChatLogView;
}  // namespace chatview

namespace ui {

class frmMain;

// The lobby's rooms: while one is joined, a row of tabs over the chat log,
// the lobby's own chat first, then a tab per room titled with its title.
// Each room's tab has its own chat log (the lobby's kind, with its colours,
// links, find bar and times) in the log's place and its own member list in
// the player list's place; the one shown is the tab's. With no room the
// lobby is as it was: no tab row, its log and list where they were.
class RoomTabs final : public QObject, public lobby::RoomsView {
 public:
  explicit RoomTabs(frmMain& lobby);
  ~RoomTabs() override;

  // --- lobby::RoomsView ---
  void OpenRoom(const QString& room, const QString& title, const QStringList& members) override;
  void SetRoomMembers(const QString& room, const QStringList& members) override;
  void AddRoomLine(const QString& room, const QString& text, int colourIndex) override;
  void AddEarlierRoomLine(const QString& room, const QString& text, int colourIndex, QTime said) override;
  void CloseRoom(const QString& room) override;
  QString ShownRoom() override;
  QString ShownLogText() override;
  void SetListedRoomPlayers(int row, int players) override;
  void RemoveListedRoom(int row) override;

  // The log of the tab shown, the lobby's when no room's is.
  chatview::ChatLogView& ShownLog();
  chatview::ChatFindBar* ShownFindBar();
  // The layout gave the lobby's log and player list new places.
  void Relayout();
  // For tests: the tab row and the tab captions, lobby first.
  QTabBar& Bar() { return *bar_; }
  int Unread(int tab) const;
  chatview::ChatLogView* LogOf(const QString& room);
  QListWidget* MembersOf(const QString& room);

 private:
  struct Room;
  Room* find(const QString& room);
  int tabOf(const Room& room) const;
  void place();
  void show(int tab);
  void caption(int tab);
  void leaveAsked(int tab);

  frmMain& lobby_;
  QTabBar* bar_;
  QList<Room*> rooms_;  // in tab order, after the lobby's
  int lobbyUnread_ = 0;
  QRect logArea_;  // where the lobby's log stood without the tab row
};

}  // namespace ui
