#pragma once

#include "lobby/LobbyView.h"
#include "net/LobbyConnection.h"
#include "ui/Form.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTabWidget;
class WebView;

namespace chatview {
class ChatFindBar;
class ChatLogView;
}

namespace ui {

class PlayerListModel;
class RoomTabs;

// The lobby window. It opens the logic's server connection when it comes
// into being and lets it go when it is unloaded, so unloading the lobby drops
// the connection. Its layout, menus, menu handlers, friends list, keys, Send
// button, control names and reactions to the lobby's events have files of
// their own (frmMainLayout, frmMainMenus, frmMainHandlers, frmMainFriends,
// frmMainKeys, frmMainSend, frmMainNames, frmMainEvents).
class frmMain final : public QMainWindow, public Form {
  Q_OBJECT
 public:
  frmMain();
  ~frmMain() override;

  QWidget& Widget() override { return *this; }
  void Load() override;
  CloseVerdict QueryUnload() override;
  void Teardown() override;

  modClientTCP::LobbyConnection& Connection() { return *connection_; }

  // Set while the window is unloaded only to go back to the login window:
  // the close request then lets it go without asking.
  bool Relogging = false;
  // The games list was asked for since the load step last ran.
  bool GamesRequested = false;

  // --- the picks and clicks ---
  void cmdApply_Click();
  void cmdSend_Click();  // frmMainSend.cpp
  void mnuLogin_Click();
  void mnuDelete_Click();
  void mnuSave_Click();
  void mnuExit_Click();
  void mnuPreferences_Click();
  void mnuList_Click();
  void mnuVintrel_Click();
  void MenuClearChat_Click();
  void MenuCopyChat_Click();
  void MenuProfile_Click();
  void mnuBuddy_Click();
  // The four staff menus, in the order of the menu bar.
  enum class StaffMenu { Creator, Developer, Programmer, Moniter };
  void StaffItem_Click(StaffMenu menu, int Index);
  void lstFriends_DblClick(const QListWidgetItem* item);  // frmMainFriends.cpp

  // The friends list: each friend's name, and whether the friend is online.
  void SetFriends(const QList<lobby::Friend>& friends);

  // --- controls ---
  QTabWidget* SSTab1 = nullptr;
  QGroupBox* fraGames = nullptr;
  QListWidget* lstRooms = nullptr;
  QGroupBox* Frame1 = nullptr;
  QListWidget* lstFriends = nullptr;
  QGroupBox* Frame2 = nullptr;
  QCheckBox* chkMusic = nullptr;
  QCheckBox* chkLoop = nullptr;
  QCheckBox* chkPrompt = nullptr;
  QCheckBox* chkSound = nullptr;
  QLineEdit* txtStart = nullptr;
  QLineEdit* txtSendGet = nullptr;
  QLineEdit* txtMain = nullptr;
  QLineEdit* txtJoinL = nullptr;
  QLineEdit* txtLeaveL = nullptr;
  QLineEdit* txtJoinR = nullptr;
  QLineEdit* txtLeaveR = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* cmdApply = nullptr;
  WebView* WebBrowser1 = nullptr;
  QGroupBox* fraPlayers = nullptr;
  QListView* lstPlayers = nullptr;
  PlayerListModel* players = nullptr;  // what lstPlayers shows
  QGroupBox* fraChat = nullptr;
  chatview::ChatLogView* txtChat = nullptr;
  QLineEdit* txtMsg = nullptr;
  QPushButton* cmdSend = nullptr;
  // The rooms' tabs, logs and member lists, once the layout is built.
  RoomTabs* roomTabs = nullptr;
  chatview::ChatFindBar* findChat = nullptr;  // the lobby log's own

  // --- menus and their items ---
  QMenu* mnuOpt = nullptr;
  QAction* mnuLogin = nullptr;
  QAction* mnuDelete = nullptr;
  QAction* mnuSave = nullptr;
  QAction* mnuExit = nullptr;
  QAction* mnuPreferences = nullptr;
  QMenu* mnuGames = nullptr;
  QAction* mnuList = nullptr;
  QMenu* mnuHlp = nullptr;
  QAction* mnuWebsite = nullptr;
  QAction* mnuVintrel = nullptr;
  QMenu* menuPopup = nullptr;
  QAction* menuVisible = nullptr;
  QAction* menuExit = nullptr;
  QMenu* mnuGuild = nullptr;
  QAction* mnuNewGuild = nullptr;
  QAction* mnuShaman = nullptr;
  QAction* mnuTrainer = nullptr;
  QAction* mnuMember = nullptr;
  QAction* mnuTrainee = nullptr;
  QAction* mnuDisown = nullptr;
  QAction* mnuLeave = nullptr;
  QAction* mnuHelp = nullptr;
  QMenu* mnuCreatorMenu = nullptr;
  QMenu* mnuDeveloperMenu = nullptr;
  QMenu* mnuProgrammerMenu = nullptr;
  QMenu* mnuMoniterMenu = nullptr;
  QList<QAction*> mnuCreator;
  QList<QAction*> mnuDeveloper;
  QList<QAction*> mnuProgrammer;
  QList<QAction*> mnuMoniter;
  QMenu* MenuChat = nullptr;
  QAction* MenuClearChat = nullptr;
  QAction* MenuCopyChat = nullptr;
  QMenu* MenuPlayerList = nullptr;
  QAction* MenuProfile = nullptr;
  QAction* mnuBuddy = nullptr;
  QAction* MenuPM = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildLayout();  // frmMainLayout.cpp
  void growLayout(QWidget& client, chatview::ChatFindBar& find);
  void buildMenus();   // frmMainMenus.cpp
  void placeWindow();  // frmMainLayout.cpp, once the menu bar is full
  void setGuildItems();
  void showStaffMenu();
  void hideStaffMenusAboveTheLogin();
  using PlayerRequest = void (*)(const QString& playerName);
  static void sendProfileRequest(const QString& playerName);
  static void sendBuddyRequest(const QString& playerName);
  void sendSelectedPlayer(PlayerRequest request);
  void sendPlayerRequest(PlayerRequest request, const QString& name);
  void watchLobbyEvents();  // frmMainEvents.cpp
  void showListsConnected(bool connected);
  // False, and the log says so, when a request cannot go out.
  bool connectedElseSay();
  void watchKeys();         // frmMainKeys.cpp

  // The logic's; let go at the teardown, alive as long as this window's handlers may run.
  QPointer<modClientTCP::LobbyConnection> connection_;
};

}  // namespace ui
