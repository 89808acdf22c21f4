#pragma once

#include "lobby/LobbyView.h"
#include "lobby/RequestForms.h"
#include "lobby/WindowsView.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

// The logic's views without a window: every effect is kept as the windows
// would show it, so handler tests read what the user would see. The lobby
// "window" comes into being at its first use, as the real one does, and
// opens the logic's connection.
class RecordingViews final : public lobby::LobbyView, public lobby::WindowsView, public lobby::RequestForms {
 public:
  struct ChatLine {
    QString text;
    int colourIndex;
    bool operator==(const ChatLine&) const = default;
  };

  RecordingViews();
  ~RecordingViews() override;

  // --- lobby::LobbyView ---
  void EnsureCreated() override;
  QString Caption() override;
  void SetCaption(const QString& text) override;
  int RoomCount() override;
  void InsertRoom(int position, const QString& title) override;
  void ClearRooms() override;
  void SetPlayers(const QStringList& names) override;
  void ChangePlayers(const QList<lobby::PlayerStep>& steps) override;
  void SetFriends(const QList<lobby::Friend>& list) override;
  void AddChatLine(const QString& text, int colourIndex) override;
  // Recorded as the log would show it: the time, then the text.
  void AddEarlierChatLine(const QString& text, int colourIndex, QTime said) override;
  void ReplaceChatText(const QString& text) override;
  QString ChatText() override;
  QString TakeTypedLine() override;
  QObject& MusicNotifyTarget() override;

  // --- lobby::WindowsView ---
  void Show(lobby::Window window) override;
  void Hide(lobby::Window window) override;
  void HideIfShown(lobby::Window window) override;
  bool IsShown(lobby::Window window) override { return shown(window); }
  void SetStatusText(const QString& text) override;
  void AddGames(const QStringList& names) override;
  void ShowProfile(const lobby::ProfileText& profile) override;
  void UnloadLobbyToRelog() override;
  bool RunLobbyLoadStep() override;

  // --- lobby::RequestForms ---
  lobby::NewAccountRequest ReadNewAccountRequest() override;
  lobby::Credentials ReadDeleteAccountRequest() override;
  lobby::Credentials ReadLoginRequest() override;
  void ForgetNewAccountRequest() override;
  void ForgetDeleteAccountRequest() override;

  bool exists(lobby::Window window) const { return created.contains(window); }
  bool shown(lobby::Window window) const { return visible.contains(window); }

  // What the windows show.
  QSet<lobby::Window> created;
  QSet<lobby::Window> visible;
  QString caption;
  QStringList rooms;
  QStringList players;
  QList<QList<lobby::PlayerStep>> playerChanges;  // one entry per call
  QList<lobby::Friend> friends;
  QString chatText;            // the log as plain text, line breaks as CR LF
  QList<ChatLine> addedLines;  // every line added, in order
  QString typedLine;           // the lobby's input box
  QString statusText;
  QStringList games;
  QList<lobby::ProfileText> profiles;  // one window each
  int lobbyLoadSteps = 0;              // runs beyond the one at creation
  int relogUnloads = 0;
  // What the request windows hold.
  lobby::NewAccountRequest newAccount;
  lobby::Credentials deleteAccount;
  lobby::Credentials login;

 private:
  void use(lobby::Window window);

  QObject musicNotify_;
};
