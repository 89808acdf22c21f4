/*
 * Pairs the client's send calls with the exact bytes they should put on the wire and, where there
 * is one, the chat line that leads to the same bytes. A test runs a row's send with some text and
 * compares what went out with wireFor of that text, or types what typedFor gives. Building the
 * table sends nothing: the lambdas reach modClientTCP when a test calls them.
 */
#include "ClientMessageTable.h"

#include "Wire.h"
#include "core/Ansi.h"
#include "core/Dates.h"
#include "core/protocol/ClientMessages.h"
#include "net/modClientTCP.h"

using namespace Qt::StringLiterals;
namespace tcp = modClientTCP;
namespace client = protocol::client;

// Rows whose send ignores its text have no "@" in their bytes, so wireFor returns those unchanged
// whatever text it is given.
QList<ClientMessage> ClientMessages() {
  // The new account row expects this date in its bytes, though its send call is not handed one. It
  // is encoded here because the row needs wire bytes, not a QString.
  const QByteArray today = Ansi::Encode(Dates::TodayText());
  using Wire::Message;
  // A row that stops after its bytes has no chat line, and one without a number may be typed at
  // level 0. For "bob" the kick row sends KICKPLAYER with bob, and its chat line is "/kick bob",
  // from level 1 up. Both "@" of the player message row are replaced, which gives "!bob bob": the
  // name and the text are the same.
  return {
      {"say", [](const QString& t) { tcp::SendSay(t); }, Message({"saymsg", "@"}), u"@"_s},
      {"global", [](const QString& t) { tcp::SendGlobal(t); }, Message({"globalmsg", "@"}), u"\"@"_s, 1},
      {"broadcast", [](const QString& t) { tcp::SendBroadcast(t); }, Message({"broadcastmsg", "@"}), u"'@"_s},
      {"emote", [](const QString& t) { tcp::SendEmote(t); }, Message({"emotemsg", "@"}), u"-@"_s},
      {"player message", [](const QString& t) { tcp::SendPlayerMsg(t, t); }, Message({"playermsg", "@", "@"}),
       u"!@ @"_s},
      {"admin", [](const QString& t) { tcp::SendAdminMsg(t); }, Message({"adminmsg", "@"}), u"=@"_s, 1},
      {"set access", [](const QString& t) { tcp::SendSetAccess(t, 3); }, Message({"SETACCESS", "@", "3"}),
       u"/setaccess 3 @"_s, 4},
      {"kick", [](const QString& t) { tcp::SendKick(t); }, Message({"KICKPLAYER", "@"}), u"/kick @"_s, 1},
      {"ban", [](const QString& t) { tcp::SendBan(t); }, Message({"BANPLAYER", "@"}), u"/ban @"_s, 2},
      {"ban list", [](const QString&) { tcp::SendBanList(); }, Message({"BANLIST"}), u"/banlist"_s, 2},
      {"who", [](const QString&) { tcp::SendWhosOnline(); }, Message({"WHOSONLINE"}), u"/who"_s},
      {"online list", [](const QString&) { tcp::SendOnlineList(); }, Wire::kOnlineList},
      {"motd", [](const QString& t) { tcp::SendSetMotd(t); }, Message({"SETMOTD", "@"}), u"/motd @"_s, 2},
      {"ban destroy", [](const QString&) { tcp::SendBanDestroy(); }, Message({"BANDESTROY"}), u"/destroybanlist"_s, 4},
      // The interpreter sends what follows "/info", its space included.
      {"player info", [](const QString& t) { tcp::Send(client::PlayerInfoRequest{u' ' + t}); },
       Message({"playerinforequest", " @"}), u"/info @"_s},
      {"stats", [](const QString&) { tcp::Send(client::GetStats{}); }, Message({"getstats"}), u"/stats"_s},
      // A command the client does not know goes to the server as typed.
      {"other command", [](const QString& t) { tcp::Send(client::CheckCommands{u"/zz"_s + t}); },
       Message({"checkcommands", "/zz@"}), u"/zz@"_s},
      {"profile", [](const QString& t) { tcp::Send(client::PlayerStatsPacket{t}); },
       Message({"PLAYERSTATSPACKET", "@"})},
      {"add buddy", [](const QString& t) { tcp::Send(client::AddBuddy{t}); }, Message({"FRIENDSRCOOL", "@"})},
      {"games list", [](const QString&) { tcp::Send(client::GamesList{}); }, Message({"GAMESLIST"})},
      {"features", [](const QString& t) { tcp::Send(client::Features{{t}}); },
       Message({"FEATURES", "@"})},
      {"prompt reply", [](const QString&) { tcp::Send(client::Prompt{7, 2.5}); },
       Message({"prompt", "7", "2.5"})},
      {"delete account", [](const QString& t) { tcp::SendDeleteAccount(t, t); }, Message({"delimaccounted", "@", "@"})},
      {"login", [](const QString& t) { tcp::SendLogin(t, t); }, Wire::Login("@", "@")},
      // The bare name runs straight into the login's keyword.
      {"login handshake", [](const QString& t) { tcp::SendLoginHandshake(t, t, lobby::LoginOrigin::User); },
       "@" + Wire::Login("@", "@")},
      {"new account", [](const QString& t) { tcp::SendNewAccount(t, t, t, t, t, t, u"0"_s, t); },
       Message({"newfaccountied", "@", "@", "@", "@", "@", "@", "0", today, "@"})},
  };
}
