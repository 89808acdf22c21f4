#include "core/Numbers.h"
#include "core/Texts.h"
#include "core/protocol/ClientMessages.h"
#include "data/PlayerName.h"
#include "data/modTypes.h"
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "lobby/WindowsView.h"
#include "net/incoming_handlers.h"
#include "net/modClientTCP.h"
#include "platform/Platform.h"
#include "platform/Yield.h"

#include <utility>

namespace modClientTCP::incoming {
namespace {

using lobby::Window;

lobby::WindowsView& windows() { return lobby::Windows(); }
Dialogs& dialogs() { return *Platform::installed().dialogs; }

// The log's own text colour.
constexpr int kNoticeColour = -1;

// Parsed to a long; a value outside the 32-bit range reads as 0.
std::int32_t ParsedLong(const QString& field) { return Numbers::LeadingLong(field).value_or(0); }

// The local player's entry, named as the login named it. A server may add
// the account's name as it spells it (field 2), its staff level (3), guild
// (4) and guild rank (5); what it leaves out keeps what the entry held.
void FillLocalPlayer(const protocol::Message& fields) {
  modTypes::State& types = modTypes::state();
  modTypes::PlayerInfo local = types.Players.At(types.LocalPlayerIndex);
  const QString spelled = Texts::Trimmed(fields[2]);
  const QString name = spelled.isEmpty() ? state().LoginName : spelled;
  if (!name.isEmpty()) local.SetName(name);
  if (const auto level = Numbers::StrictByte(fields[3])) local.Access = *level;
  if (fields.size() > 4) local.Guild = Texts::Trimmed(fields[4]);
  if (const auto rank = Numbers::StrictByte(fields[5])) local.GuildAccess = *rank;
  types.Players.Set(types.LocalPlayerIndex, local);
  types.LocalPlayer = local;
}

}  // namespace

void MaxInfo(const protocol::Message& fields) {
  State& s = state();
  s.ServerName = Texts::Trimmed(fields[1]);
  const std::int32_t maxPlayers = ParsedLong(fields[2]);
  s.MaxRooms = ParsedLong(fields[3]);
  s.MaxInfoExtra = ParsedLong(fields[4]);
  modTypes::state().Players.Recreate(maxPlayers);
  lobby::LobbyWindow().SetCaption(s.ServerName + u" - Main Lobby");
  dialogs().SetApplicationTitle(s.ServerName);
}

// Back to the login window; the connection stays open.
void AlertMsg(const protocol::Message& fields) {
  const QString text = fields[1];
  state().ReconnectNoticePending = false;
  windows().Hide(Window::Lobby);
  windows().Hide(Window::Status);
  windows().Show(Window::Login);
  emit lobby::Events().LoginRefused();
  Yield();
  dialogs().MsgBox(text, Dialogs::Buttons::Ok, state().ServerName);
  state().AnswerWindow = 0;
  ++state().NoticesHandled;
}

// The welcome that follows a login by the Reconnect feature goes into the
// log: a box in the middle of the screen would stop whatever the user does.
void PlainMsg(const protocol::Message& fields) {
  const QString text = fields[1];
  windows().Hide(Window::Status);
  if (std::exchange(state().ReconnectNoticePending, false)) {
    lobby::LobbyWindow().AddChatLine(text, kNoticeColour);
    state().AnswerWindow = 0;
    ++state().NoticesHandled;
    return;
  }
  const std::int32_t window = ParsedLong(fields[2]);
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
void LoginOk(const protocol::Message& fields) {
  std::int32_t& localIndex = modTypes::state().LocalPlayerIndex;
  localIndex = ParsedLong(fields[1]);
  FillLocalPlayer(fields);
  windows().Show(Window::Status);
  windows().Hide(Window::Login);
  SetStatus(QStringLiteral("Receiving game data..."));
  lobby::LobbyView& view = lobby::LobbyWindow();
  view.SetCaption(view.Caption() + u" [" + modGameLogic::PlayerName(localIndex) + u"]");
  windows().Show(Window::Lobby);
  emit lobby::Events().LoginConfirmed(localIndex);
  // Our server offers its features in field 6; the one this client uses is
  // taken once per login, after everything above, so nothing else changes.
  const QStringList offered = Texts::Trimmed(fields[6]).split(u' ', Qt::SkipEmptyParts);
  if (offered.contains(protocol::kPlayerDeltaFeature, Qt::CaseInsensitive))
    SendPacket(protocol::client::Features({protocol::kPlayerDeltaFeature.toString()}));
}

void InGame(const protocol::Message&) { state().InGame = true; }

// No title of its own: the box shows the application title. The reply is
// built once the box has closed, from what was read before it opened.
void Prompt(const protocol::Message& fields) {
  const QString question = Texts::Trimmed(fields[1]);
  const double number = Numbers::LeadingNumber(fields[2]);
  const int answer = dialogs().MsgBox(question, Dialogs::Buttons::YesNo);
  SendPacket(protocol::client::PromptReply(answer, number));
}

}  // namespace modClientTCP::incoming
