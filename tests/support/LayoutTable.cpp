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

template <class Layout>
LayoutRow Row(const char* what, const Layout& value, QByteArray wire = {}) {
  return {what, [value] { return value.encode(); },
          [value](const protocol::Message& m) { return Layout::decode(m) == value; }, std::move(wire)};
}

}  // namespace

protocol::Message AsReceived(const QString& framed) { return protocol::Message::Decode(framed.chopped(1)); }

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
      Row("logination", client::Login::Ours(u"ann"_s, u"pw"_s), Wire::Login("ann", "pw")),
      Row("logination resuming", client::Login::Ours(u"ann"_s, u"pw"_s, u"a1b2"_s),
          Wire::Login("ann", "pw").chopped(1) + "a1b2" + '\0' + '\xED'),
      Row("saymsg", client::SayMsg{u"hello"_s}, Message({"saymsg", "hello"})),
      Row("FEATURES", client::Features::Of({Feature::PlayerDelta}), Message({"FEATURES", "playerdelta"})),
      Row("FEATURES of several", client::Features::Of({Feature::PlayerDelta, Feature::Rooms}),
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
