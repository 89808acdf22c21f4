/*
 * Stands in for the lobby's windows by keeping their contents in plain members. Most calls first
 * go through use(), which marks the window as created and, for the lobby, opens the connection;
 * even a getter such as Caption() can therefore start one. The exceptions leave the set of created
 * windows alone.
 */
#include "RecordingViews.h"

#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"

#include <utility>

RecordingViews::RecordingViews() = default;

RecordingViews::~RecordingViews() = default;

// A window named for the first time comes into being; the lobby with a new connection.
void RecordingViews::use(lobby::Window window) {
  if (created.contains(window)) return;
  // Recorded before the connection opens, so a view call made while opening finds the lobby
  // present and does not open a second one.
  created.insert(window);
  if (window == lobby::Window::Lobby) modClientTCP::OpenConnection();
}

void RecordingViews::EnsureCreated() { use(lobby::Window::Lobby); }

QString RecordingViews::Caption() {
  use(lobby::Window::Lobby);
  return caption;
}

void RecordingViews::SetCaption(const QString& text) {
  use(lobby::Window::Lobby);
  caption = text;
}

int RecordingViews::RoomCount() {
  use(lobby::Window::Lobby);
  return int(rooms.size());
}

void RecordingViews::InsertRoom(int position, const QString& title) {
  use(lobby::Window::Lobby);
  rooms.insert(position, title);
}

void RecordingViews::ClearRooms() {
  use(lobby::Window::Lobby);
  rooms.clear();
}

void RecordingViews::SetFriends(const QList<lobby::Friend>& list) {
  use(lobby::Window::Lobby);
  friends = list;
}

void RecordingViews::SetPlayers(const QStringList& names) {
  use(lobby::Window::Lobby);
  players = names;
}

void RecordingViews::ChangePlayers(const QList<lobby::PlayerStep>& steps) {
  use(lobby::Window::Lobby);
  playerChanges.append(steps);
  // Positions refer to the list as the earlier steps left it, so order matters: from ann, bob, a
  // leave at 0 and then cy joining at 1 gives bob, cy.
  for (const lobby::PlayerStep& step : steps) {
    if (step.joined) players.insert(step.position, step.name);
    else players.removeAt(step.position);
  }
}

void RecordingViews::AddChatLine(const QString& text, int colourIndex) {
  use(lobby::Window::Lobby);
  // The break goes in front, so the log starts with CR LF even for its first line.
  chatText += u"\r\n" + text;
  addedLines.append({text, colourIndex});
}

void RecordingViews::AddEarlierChatLine(const QString& text, int colourIndex, QTime said) {
  // A line said at 09:05 gets "09:05 " in front; an invalid time adds nothing.
  AddChatLine((said.isValid() ? said.toString(QStringLiteral("HH:mm ")) : QString()) + text, colourIndex);
}

void RecordingViews::ReplaceChatText(const QString& text) {
  use(lobby::Window::Lobby);
  chatText = text;
}

QString RecordingViews::ChatText() {
  use(lobby::Window::Lobby);
  return chatText;
}

QString RecordingViews::TakeTypedLine() {
  use(lobby::Window::Lobby);
  return std::exchange(typedLine, QString());
}

QObject& RecordingViews::MusicNotifyTarget() {
  use(lobby::Window::Lobby);
  return musicNotify_;
}

void RecordingViews::Show(lobby::Window window) {
  use(window);
  visible.insert(window);
}

void RecordingViews::Hide(lobby::Window window) {
  use(window);
  visible.remove(window);
}

// Skips use(), so hiding a window that was never made does not create it.
void RecordingViews::HideIfShown(lobby::Window window) { visible.remove(window); }

void RecordingViews::SetStatusText(const QString& text) {
  use(lobby::Window::Status);
  statusText = text;
}

void RecordingViews::AddGames(const QStringList& names) {
  use(lobby::Window::GamesList);
  games += names;
}

void RecordingViews::ShowProfile(const lobby::ProfileText& profile) { profiles.append(profile); }

// The lobby goes with its connection, later, as a deleted window does.
void RecordingViews::UnloadLobbyToRelog() {
  use(lobby::Window::Lobby);
  ++relogUnloads;
  modClientTCP::LobbyConnection* connection = modClientTCP::ExistingConnection();
  // Closed while the lobby still counts as created, so a view call during the close opens no new
  // connection. Once it is removed below, the next use starts afresh.
  if (connection) connection->Close();
  created.remove(lobby::Window::Lobby);
  visible.remove(lobby::Window::Lobby);
  modClientTCP::ReleaseConnection(connection);
}

bool RecordingViews::RunLobbyLoadStep() {
  if (!exists(lobby::Window::Lobby)) return false;
  ++lobbyLoadSteps;
  return true;
}

lobby::NewAccountRequest RecordingViews::ReadNewAccountRequest() {
  use(lobby::Window::NewAccount);
  return newAccount;
}

void RecordingViews::ForgetNewAccountRequest() { newAccount = {}; }

void RecordingViews::ForgetDeleteAccountRequest() {
  deleteAccount = {};
  // The login fields are cleared along with the delete request.
  login = {};
}

lobby::Credentials RecordingViews::ReadDeleteAccountRequest() {
  use(lobby::Window::DeleteAccount);
  return deleteAccount;
}

lobby::Credentials RecordingViews::ReadLoginRequest() {
  use(lobby::Window::Login);
  return login;
}
