#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The lobby's words: every keyword either end sends, spelled once, here.
// Both ends match a received keyword in lower case; the client sends its own
// exactly as spelled here, the server sends every keyword in lower case.
namespace protocol {

enum class Kind {
  Unknown,
  // What the server sends.
  MaxInfo,
  AlertMsg,
  PlainMsg,
  LoginOk,
  News,
  GamesList,  // the client's request too
  InGame,
  PlayerStatsPacket,  // the client's request too
  PlayerAway,
  RoomData,
  SayMsg,  // the six chat lines; the client sends four of them
  BroadcastMsg,
  GlobalMsg,
  PlayerMsg,
  MapMsg,
  AdminMsg,
  OnlineList,  // the client's request too
  Prompt,      // the client's reply too
  BuddyList,
  // What only the client sends.
  NewAccount,
  DeleteAccount,
  Login,
  EmoteMsg,
  SetAccess,
  KickPlayer,
  BanPlayer,
  BanList,
  WhosOnline,
  SetMotd,
  BanDestroy,
  PlayerInfoRequest,
  GetStats,
  CheckCommands,
  AddBuddy,
  // Player lists by difference: the server offers the feature in loginok,
  // the client takes it with FEATURES, then joins and leaves come one by one.
  Features,
  PlayerJoined,
  PlayerLeft,
  // Several players joining at once, for sessions that took playerbatch.
  PlayersJoined,
  // Rooms of their own: the client's requests, then what the server sends.
  JoinRoom,
  LeaveRoom,
  RoomSay,
  MakeRoom,
  CloseRoom,
  RoomJoined,
  RoomLeft,
  RoomPlayerJoined,
  RoomPlayerLeft,
  RoomMsg,
  RoomCount,
  RoomClosed,
  // Kept lines: the server's replay and the client's request for it.
  HistoryMsg,
  HistoryEnd,
  History,
  // The server is about to restart; the token lets the next login resume.
  Restarting,
};
// How many kinds there are: one more than the last above.
inline constexpr int kKindCount = int(Kind::Restarting) + 1;

// Where a chat line came from, by the keyword that carried it.
enum class ChatKind { Say, Broadcast, Global, Private, Map, Admin };

// The keyword as the client sends it, case and all.
QStringView Word(Kind kind);
// The keyword in lower case: how both ends match it and how the server sends it.
const QString& LowerWord(Kind kind);
// The kind a received keyword names, already lower-cased; Unknown when none.
Kind KindOf(QStringView loweredKeyword);

// The chat line a kind carries, if it is one of the six.
std::optional<ChatKind> ChatKindOf(Kind kind);
Kind KindOf(ChatKind chat);

}  // namespace protocol
