#pragma once

#include "lobby/LobbyView.h"
#include "lobby/RequestForms.h"
#include "lobby/RoomsView.h"
#include "lobby/WindowsView.h"
#include "platform/Installed.h"

namespace ui {

// A forward declaration is enough, as the registry is only held by reference here.
class Windows;

// The logic's views on the window registry: each call reaches its window
// through the registry's accessor, so windows still come into being at
// their first use, with their load step run right then.
class RegistryLobbyView final : public lobby::LobbyView {
 public:
  explicit RegistryLobbyView(Windows& windows) : windows_(windows) {}

  void EnsureCreated() override;
  QString Caption() override;
  void SetCaption(const QString& caption) override;
  int RoomCount() override;
  void InsertRoom(int position, const QString& title) override;
  void ClearRooms() override;
  void SetPlayers(const QStringList& names) override;
  void ChangePlayers(const QList<lobby::PlayerStep>& steps) override;
  void SetFriends(const QList<lobby::Friend>& friends) override;
  void AddChatLine(const QString& text, int colourIndex) override;
  void AddEarlierChatLine(const QString& text, int colourIndex, QTime said) override;
  void ReplaceChatText(const QString& text) override;
  QString ChatText() override;
  QString TakeTypedLine() override;
  QObject& MusicNotifyTarget() override;

 private:
  Windows& windows_;
};

// Shows, hides and fills the windows named by lobby::Window, and handles the lobby's unload and
// load step on a relogin.
class RegistryWindowsView final : public lobby::WindowsView {
 public:
  explicit RegistryWindowsView(Windows& windows) : windows_(windows) {}

  void Show(lobby::Window window) override;
  void Hide(lobby::Window window) override;
  void HideIfShown(lobby::Window window) override;
  bool IsShown(lobby::Window window) override;
  void SetStatusText(const QString& text) override;
  void AddGames(const QStringList& names) override;
  void ShowProfile(const lobby::ProfileText& profile) override;
  void UnloadLobbyToRelog() override;
  bool RunLobbyLoadStep() override;

 private:
  Windows& windows_;
};

// Reads what the user typed into the request windows, and empties those boxes again on the Forget
// calls.
class RegistryRequestForms final : public lobby::RequestForms {
 public:
  explicit RegistryRequestForms(Windows& windows) : windows_(windows) {}

  lobby::NewAccountRequest ReadNewAccountRequest() override;
  lobby::Credentials ReadDeleteAccountRequest() override;
  lobby::Credentials ReadLoginRequest() override;
  void ForgetNewAccountRequest() override;
  void ForgetDeleteAccountRequest() override;

 private:
  Windows& windows_;
};

// The lobby window's room tabs; nothing is shown while there is no lobby
// window, and none is made for a question.
class RegistryRoomsView final : public lobby::RoomsView {
 public:
  explicit RegistryRoomsView(Windows& windows) : windows_(windows) {}

  void OpenRoom(const QString& room, const QString& title, const QStringList& members) override;
  void SetRoomMembers(const QString& room, const QStringList& members) override;
  void AddRoomLine(const QString& room, const QString& text, int colourIndex) override;
  void AddEarlierRoomLine(const QString& room, const QString& text, int colourIndex, QTime said) override;
  void CloseRoom(const QString& room) override;
  QString ShownRoom() override;
  QString ShownLogText() override;
  void SetListedRoomPlayers(int row, int players) override;
  void RemoveListedRoom(int row) override;

 private:
  Windows& windows_;
};

// The four, installed for the logic for as long as this lives.
class RegistryViews {
 public:
  explicit RegistryViews(Windows& windows) : lobby_(windows), windows_(windows), forms_(windows), rooms_(windows) {}

 private:
  RegistryLobbyView lobby_;
  RegistryWindowsView windows_;
  RegistryRequestForms forms_;
  RegistryRoomsView rooms_;
  Installed<lobby::LobbyView> lobbyInstalled_{lobby_};
  Installed<lobby::RoomsView> roomsInstalled_{rooms_};
  Installed<lobby::WindowsView> windowsInstalled_{windows_};
  Installed<lobby::RequestForms> formsInstalled_{forms_};
};

}  // namespace ui
