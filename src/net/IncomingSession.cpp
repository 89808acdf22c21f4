#include "core/Numbers.h"
#include "core/Texts.h"
#include "core/protocol/ClientMessages.h"
#include "data/PlayerName.h"
#include "data/modTypes.h"
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "lobby/WindowsView.h"
#include "net/Features.h"
#include "net/IncomingHandlers.h"
#include "net/modClientTCP.h"
#include "platform/Platform.h"
#include "platform/Yield.h"

#include <algorithm>
#include <utility>

namespace modClientTCP::incoming {
namespace {

using lobby::Window;

lobby::WindowsView& windows() { return lobby::Windows(); }
Dialogs& dialogs() { return *Platform::Installed().dialogs; }


// The local player's entry, named as the login named it. A server may add
// the account's name as it spells it, its staff level, guild and guild
// rank; what it leaves out keeps what the entry held.
void fillLocalPlayer(const protocol::server::LoginOk& ok) {
  modTypes::State& types = modTypes::state();
  modTypes::PlayerInfo local = types.Players.At(types.LocalPlayerIndex);
  const QString name = ok.name.isEmpty() ? state().LoginName : ok.name;
  if (!name.isEmpty()) local.SetName(name);
  if (ok.level) local.Access = *ok.level;
  if (ok.guild) local.Guild = *ok.guild;
  if (ok.guildRank) local.GuildAccess = *ok.guildRank;
  types.Players.Set(types.LocalPlayerIndex, local);
  types.LocalPlayer = local;
}

}  // namespace

void MaxInfo(const protocol::server::MaxInfo& info) {
  State& s = state();
  s.ServerName = info.serverName;
  s.MaxRooms = info.maxRooms;
  s.MaxInfoExtra = info.extra;
  modTypes::state().Players.Recreate(info.maxPlayers);
  lobby::LobbyWindow().SetCaption(s.ServerName + u" - Main Lobby");
  dialogs().SetApplicationTitle(s.ServerName);
}

// Back to the login window; the connection stays open. A login the program
// made after a restart is not the user's to answer: no box, no window.
void AlertMsg(const protocol::server::AlertMsg& alert) {
  const QString& text = alert.text;
  const std::optional<State::LoginAnswer> login = std::exchange(state().LoginUnderWay, std::nullopt);
  if (login && login->origin == lobby::LoginOrigin::Restart) {
    emit lobby::Events().RestartLoginRefused(text);
    return;
  }
  windows().Hide(Window::Lobby);
  windows().Hide(Window::Status);
  windows().Show(Window::Login);
  emit lobby::Events().LoginRefused();
  Yield();
  dialogs().MsgBox(text, Dialogs::Buttons::Ok, state().ServerName);
  state().AnswerWindow = 0;
  ++state().NoticesHandled;
}

// The welcome that follows the message of the day of a login the program
// made by itself goes into the log: a box in the middle of the screen would
// stop whatever the user does.
void PlainMsg(const protocol::server::PlainMsg& notice) {
  const QString& text = notice.text;
  windows().Hide(Window::Status);
  std::optional<State::LoginAnswer>& login = state().LoginUnderWay;
  if (login && login->motdHandled) {
    login.reset();
    lobby::LobbyWindow().AddChatLine(text, lobby::kLogColour);
    state().AnswerWindow = 0;
    ++state().NoticesHandled;
    return;
  }
  const std::int32_t window = notice.window;
  switch (window) {
    case 1:
      windows().Show(Window::NewAccount);
      break;
    case 2:
      windows().Show(Window::DeleteAccount);
      break;
    case 3:
      windows().Show(Window::Login);
      break;
    default:
      break;
  }
  dialogs().MsgBox(text, Dialogs::Buttons::Ok, state().ServerName);
  state().AnswerWindow = window;
  ++state().NoticesHandled;
}

// The status window stays shown: the lists that follow are the game data.
// The lobby's staff menu and guild items follow the filled record when the
// login is announced.
void LoginOk(const protocol::server::LoginOk& ok) {
  std::int32_t& localIndex = modTypes::state().LocalPlayerIndex;
  localIndex = ok.index;
  fillLocalPlayer(ok);
  windows().Show(Window::Status);
  windows().Hide(Window::Login);
  SetStatus(QStringLiteral("Receiving game data..."));
  lobby::LobbyView& view = lobby::LobbyWindow();
  view.SetCaption(view.Caption() + u" [" + modGameLogic::PlayerName(localIndex) + u"]");
  windows().Show(Window::Lobby);
  const std::optional<State::LoginAnswer>& login = state().LoginUnderWay;
  emit lobby::Events().LoginConfirmed(localIndex, login ? login->origin : lobby::LoginOrigin::User);
  // What the client takes of the offer goes in one message per login, after
  // everything above, so nothing else changes.
  const protocol::client::Features taken = FeaturesToTake(ok.features);
  state().Taken = {};
  for (const protocol::Feature feature : taken.named()) state().Taken.add(feature);
  if (!taken.words.isEmpty()) Send(taken);
  RejoinRooms();
}

// Seconds the server may ask for: a number out of range, or none, is the
// longest wait, which spares a server that is restarting the most.
void Restarting(const protocol::server::Restarting& restarting) {
  constexpr std::int32_t kFewest = 1, kMost = 30;
  const std::int32_t seconds = std::clamp(restarting.seconds.value_or(kMost), kFewest, kMost);
  emit lobby::Events().ServerRestarting(int(seconds), restarting.token);
}

void InGame(const protocol::server::InGame&) { state().InGame = true; }

// No title of its own: the box shows the application title. The reply is
// built once the box has closed, from what was read before it opened.
void Prompt(const protocol::server::Prompt& prompt) {
  const int answer = dialogs().MsgBox(prompt.question, Dialogs::Buttons::YesNo);
  Send(protocol::client::Prompt{answer, prompt.number});
}

}  // namespace modClientTCP::incoming
