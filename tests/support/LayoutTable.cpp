/*
 * Pairs typed protocol values with the bytes they must travel as, for messages in both directions.
 * LayoutRows builds the table by passing each value through Row, which hides the value's type
 * behind two closures, so a caller can loop over the list without knowing any layout. The pieces
 * fit together in one order: encode yields framed text, AsReceived turns that into a message, and
 * readsBack judges the message. The wire bytes hold a whole frame, so they compare with the text
 * before AsReceived shortens it. They come from the Wire helpers rather than from encode, so a
 * mistake that encode and decode share still shows.
 */
#include "LayoutTable.h"

#include "Wire.h"
#include "core/protocol/ClientMessages.h"
#include "core/protocol/HistoryMessages.h"
#include "core/protocol/RestartMessages.h"
#include "core/protocol/RoomMessages.h"
#include "core/protocol/ServerMessages.h"

using namespace Qt::StringLiterals;

namespace {

namespace client = protocol::client;
namespace server = protocol::server;
using protocol::ChatKind;
using protocol::Feature;
using Wire::Message;

// Erases the layout's type: Layout is deduced from the value, and only the closures know it
// afterwards. A new layout fits the table once it has an encode() callable on a const value, a
// static decode() taking a Message, and a result of decode() that compares with the value by ==.
// The label is kept as a bare pointer, so it must outlive the row, as a string literal does. It
// need not be unique: "saymsg" labels a server row and a client row alike. Leaving out the wire
// argument gives empty bytes.
template <class Layout>
LayoutRow Row(const char* what, const Layout& value, QByteArray wire = {}) {
  // Both closures capture the value by copy, because the parameter refers to a temporary in the
  // caller's expression that is gone by the time a row is used; a reference capture would dangle.
  // Each closure holds its own copy, so a row can be copied and called repeatedly. The
  // initialisers follow the member order of LayoutRow. For the "roomcount" row, readsBack is true
  // only if the decoded message equals RoomCount with "chess" and 3, so one field lost or altered
  // on the way makes it false, provided the layout's == compares that field.
  return {what, [value] { return value.encode(); },
          [value](const protocol::Message& m) { return Layout::decode(m) == value; }, std::move(wire)};
}

}  // namespace

// Cuts exactly one character, the end mark that closes a frame, and leaves the rest as it is. The
// resumed login row below shows the shape: its last field "a1b2" is followed by a zero character
// and then the end mark, so the zero stays in the text that decode gets. The cut character is not
// checked. The text must hold one whole frame: an empty string breaks the precondition of
// chopped(), and of two joined frames only the second would lose its mark.
protocol::Message AsReceived(const QString& framed) { return protocol::Message::decode(framed.chopped(1)); }

// A new layout needs a row here, plus one for each optional form. Several rows pin rules that the
// values alone don't show. The gameslist count is one more than the names: two games send "3",
// none send "1", while onlinelist sends the plain count. The features of loginok share one field,
// separated by spaces, but FEATURES gives each its own. A missing historyend id goes as an empty
// field, not "0". The id 4294967297 is 2^32 + 1, so narrowing it to 32 bits would read back 1 and
// fail. NewAccount sends location before realName.
QList<LayoutRow> LayoutRows() {
  return {
      // What the server sends.
      Row("maxinfo", server::MaxInfo{u"Lobby"_s, 500, 20, -3}, Message({"maxinfo", "Lobby", "500", "20", "-3"})),
      Row("alertmsg", server::AlertMsg{u"No."_s}, Message({"alertmsg", "No."})),
      Row("plainmsg", server::PlainMsg{u"Made."_s, 3}, Message({"plainmsg", "Made.", "3"})),
      Row("loginok", server::LoginOk{7, u"Ann"_s, 2, u"Knights"_s, 1, {Feature::PlayerDelta}},
          Message({"loginok", "7", "Ann", "2", "Knights", "1", "playerdelta"})),
      Row("loginok offering several",
          server::LoginOk{1, u"b"_s, 0, u""_s, 0, {Feature::Rooms, Feature::PlayerDelta, Feature::History}},
          Message({"loginok", "1", "b", "0", "", "0", "rooms playerdelta history"})),
      Row("news", server::News{u"line 1\r\nline 2"_s}, Message({"news", "line 1\r\nline 2"})),
      Row("roomdata", server::RoomData{u"main"_s, u"topic"_s, u"Main Room"_s, u"game"_s, 12, 0, 200, u""_s},
          Message({"roomdata", "main", "topic", "Main Room", "game", "12", "0", "200", ""})),
      Row("saymsg", server::ChatLine{ChatKind::Say, u"ann: hi"_s, 15}, Message({"saymsg", "ann: hi", "15"})),
      Row("saymsg with its id", server::ChatLine{ChatKind::Say, u"ann: hi"_s, 15, 4294967297},
          Message({"saymsg", "ann: hi", "15", "4294967297"})),
      Row("broadcastmsg", server::ChatLine{ChatKind::Broadcast, u"x"_s, 11}, Message({"broadcastmsg", "x", "11"})),
      Row("globalmsg", server::ChatLine{ChatKind::Global, u"x"_s, 10}, Message({"globalmsg", "x", "10"})),
      Row("playermsg", server::ChatLine{ChatKind::Private, u"x"_s, 14}, Message({"playermsg", "x", "14"})),
      Row("mapmsg", server::ChatLine{ChatKind::Map, u"x"_s, 0}, Message({"mapmsg", "x", "0"})),
      Row("adminmsg", server::ChatLine{ChatKind::Admin, u"x"_s, 12}, Message({"adminmsg", "x", "12"})),
      Row("gameslist", server::GamesList{{u"Chess"_s, u"Go"_s}}, Message({"gameslist", "3", "Chess", "Go"})),
      Row("gameslist empty", server::GamesList{}, Message({"gameslist", "1"})),
      Row("ingame", server::InGame{}, Message({"ingame"})),
      Row("playerstatspacket",
          server::PlayerStatsPacket{u"bob"_s,
                                    {u"1200"_s, {}},
                                    u"Town"_s,
                                    u"Bob B"_s,
                                    u"http://x"_s,
                                    u"b@x"_s,
                                    u"0"_s,
                                    {u"2024-05-01"_s, {}},
                                    u"hi"_s,
                                    u"Knights"_s,
                                    {u"1"_s, {}}},
          Message({"playerstatspacket", "bob", "1200", "Town", "Bob B", "http://x", "b@x", "0", "2024-05-01", "hi",
                   "Knights", "1"})),
      Row("playeraway", server::PlayerAway{u"Bob "_s, u"lunch"_s}, Message({"playeraway", "Bob ", "lunch"})),
      Row("onlinelist", server::OnlineList{{{u"ann"_s, 1}, {u"bob"_s, 4}}},
          Message({"onlinelist", "2", "ann", "1", "bob", "4"})),
      Row("prompt", server::Prompt{u"Sure?"_s, 17}, Message({"prompt", "Sure?", "17"})),
      Row("buddylist", server::BuddyList{{{u"ann"_s, true}, {u"bob"_s, false}}},
          Message({"buddylist", "2", "ann", "1", "bob", "0"})),
      Row("playerjoined", server::PlayerJoined{u"bob"_s, 2}, Message({"playerjoined", "bob", "2"})),
      Row("playerleft", server::PlayerLeft{u"bob"_s}, Message({"playerleft", "bob"})),
      Row("playersjoined", server::PlayersJoined{{{u"bob"_s, 2}, {u"cy"_s, 5}}},
          Message({"playersjoined", "bob", "2", "cy", "5"})),
      Row("roomjoined", server::RoomJoined{u"chess"_s, {u"ann"_s, u"bob"_s}},
          Message({"roomjoined", "chess", "2", "ann", "bob"})),
      Row("roomleft", server::RoomLeft{u"chess"_s, u"kicked"_s}, Message({"roomleft", "chess", "kicked"})),
      Row("roomplayerjoined", server::RoomPlayerJoined{u"chess"_s, u"cy"_s},
          Message({"roomplayerjoined", "chess", "cy"})),
      Row("roomplayerleft", server::RoomPlayerLeft{u"chess"_s, u"cy"_s}, Message({"roomplayerleft", "chess", "cy"})),
      Row("roommsg", server::RoomMsg{u"chess"_s, u"ann: e4"_s, 15}, Message({"roommsg", "chess", "ann: e4", "15"})),
      Row("roommsg with its id", server::RoomMsg{u"chess"_s, u"ann: e4"_s, 15, 42},
          Message({"roommsg", "chess", "ann: e4", "15", "42"})),
      Row("roomcount", server::RoomCount{u"chess"_s, 3}, Message({"roomcount", "chess", "3"})),
      Row("roomclosed", server::RoomClosed{u"chess"_s}, Message({"roomclosed", "chess"})),
      Row("historymsg", server::HistoryMsg{u""_s, 4294967301, 1798940000123, u"ann: hi"_s, 15},
          Message({"historymsg", "", "4294967301", "1798940000123", "ann: hi", "15"})),
      Row("historyend", server::HistoryEnd{u"chess"_s, 41}, Message({"historyend", "chess", "41"})),
      Row("historyend after none", server::HistoryEnd{u""_s, std::nullopt}, Message({"historyend", "", ""})),
      Row("restarting", server::Restarting{12, u"a1b2"_s}, Message({"restarting", "12", "a1b2"})),
      Row("restarting without a token", server::Restarting{30, u""_s}, Message({"restarting", "30", ""})),
      // What the client sends.
      Row("logination", client::Login::ours(u"ann"_s, u"pw"_s), Wire::Login("ann", "pw")),
      Row("logination resuming", client::Login::ours(u"ann"_s, u"pw"_s, u"a1b2"_s),
          Wire::Login("ann", "pw").chopped(1) + "a1b2" + '\0' + '\xED'),
      Row("newfaccountied",
          client::NewAccount{.name = u"bob"_s,
                             .password = u"pw"_s,
                             .realName = u"Bob B"_s,
                             .location = u"Town"_s,
                             .website = u"w"_s,
                             .email = u""_s,
                             .message = u"hi"_s,
                             .avatar = u"0"_s,
                             .date = u"03/01/2027"_s},
          Message({"newfaccountied", "bob", "pw", "Town", "Bob B", "w", "", "0", "03/01/2027", "hi"})),
      Row("delimaccounted", client::DeleteAccount{u"bob"_s, u"pw"_s}, Message({"delimaccounted", "bob", "pw"})),
      Row("saymsg", client::SayMsg{u"hello"_s}, Message({"saymsg", "hello"})),
      Row("globalmsg", client::GlobalMsg{u"all"_s}, Message({"globalmsg", "all"})),
      Row("broadcastmsg", client::BroadcastMsg{u"all"_s}, Message({"broadcastmsg", "all"})),
      Row("emotemsg", client::EmoteMsg{u"waves"_s}, Message({"emotemsg", "waves"})),
      Row("playermsg", client::PlayerMsg{u"bob"_s, u"hi"_s}, Message({"playermsg", "bob", "hi"})),
      Row("adminmsg", client::AdminMsg{u"staff"_s}, Message({"adminmsg", "staff"})),
      Row("SETACCESS", client::SetAccess{u"bob"_s, 3}, Message({"SETACCESS", "bob", "3"})),
      Row("KICKPLAYER", client::KickPlayer{u"bob"_s}, Message({"KICKPLAYER", "bob"})),
      Row("BANPLAYER", client::BanPlayer{u"bob"_s}, Message({"BANPLAYER", "bob"})),
      Row("BANLIST", client::BanList{}, Message({"BANLIST"})),
      Row("WHOSONLINE", client::WhosOnline{}, Message({"WHOSONLINE"})),
      Row("ONLINELIST", client::OnlineList{}, Wire::kOnlineList),
      Row("SETMOTD", client::SetMotd{u"Tea at five"_s}, Message({"SETMOTD", "Tea at five"})),
      Row("BANDESTROY", client::BanDestroy{}, Message({"BANDESTROY"})),
      Row("playerinforequest", client::PlayerInfoRequest{u"bob"_s}, Message({"playerinforequest", "bob"})),
      Row("getstats", client::GetStats{}, Message({"getstats"})),
      Row("checkcommands", client::CheckCommands{u"/away tea"_s}, Message({"checkcommands", "/away tea"})),
      Row("PLAYERSTATSPACKET", client::PlayerStatsPacket{u"bob"_s}, Message({"PLAYERSTATSPACKET", "bob"})),
      Row("FRIENDSRCOOL", client::AddBuddy{u"bob"_s}, Message({"FRIENDSRCOOL", "bob"})),
      Row("GAMESLIST", client::GamesList{}, Message({"GAMESLIST"})),
      Row("prompt reply", client::Prompt{7, 12}, Message({"prompt", "7", "12"})),
      Row("prompt reply with a fraction", client::Prompt{6, 2.5}, Message({"prompt", "6", "2.5"})),
      Row("FEATURES", client::Features::of({Feature::PlayerDelta}), Message({"FEATURES", "playerdelta"})),
      Row("FEATURES of several", client::Features::of({Feature::PlayerDelta, Feature::Rooms}),
          Message({"FEATURES", "playerdelta", "rooms"})),
      Row("JOINROOM", client::JoinRoom{u"chess"_s}, Message({"JOINROOM", "chess"})),
      Row("LEAVEROOM", client::LeaveRoom{u"chess"_s}, Message({"LEAVEROOM", "chess"})),
      Row("ROOMSAY", client::RoomSay{u"chess"_s, u"e4"_s}, Message({"ROOMSAY", "chess", "e4"})),
      Row("MAKEROOM", client::MakeRoom{u"chess"_s, u"Chess players"_s},
          Message({"MAKEROOM", "chess", "Chess players"})),
      Row("CLOSEROOM", client::CloseRoom{u"chess"_s}, Message({"CLOSEROOM", "chess"})),
      Row("HISTORY", client::History{u""_s, 41}, Message({"HISTORY", "", "41"})),
  };
}
