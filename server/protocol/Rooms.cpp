/*
 * Carries out what players ask about rooms and passes on room changes that come from the cluster.
 * The store holds the rooms, context.cluster() the members by name, and context.lobby.rooms() the
 * sessions here, so join and leave have to keep the last two in step. A request trims the room's
 * name, looks it up and lets a verdict decide before join, leave or close acts. Lookups go by
 * RoomKey, while messages carry the name as stored where the store can supply it.
 */
#include "server/protocol/Rooms.h"

#include "core/Texts.h"
#include "server/net/Connection.h"
#include "server/protocol/Context.h"
#include "server/protocol/Handlers.h"
#include "server/protocol/StaffCommands.h"

#include <QDateTime>

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;
using rooms::RoomKey;

constexpr int kMaxTitleLength = 40;  // what the room list shows

// For a store or cluster that gives no answer, as opposed to a room that does not exist.
const QString kCannotReach = u"The server cannot reach the rooms now. Please try again later."_s;

// The one threshold for both staff rights here: closing any room, and making one without the
// search for a room already owned.
bool staff(const Session& session) { return HasLevel(session, kMonitorLevel); }

void notMember(Context& context, Session& session, const QString& room) {
  context.notice(session, u"You are not in the room %1."_s.arg(room), Out::Colour::Error);
}

void noSuchRoom(Context& context, Session& session, const QString& room) {
  context.notice(session, u"There is no room named %1."_s.arg(room), Out::Colour::Error);
}

// Only rooms the session has joined are its own to talk in or leave.
bool member(Context& context, Session& session, const QString& room) {
  // Asks only this server's own list, so it needs neither store nor cluster. It has already told
  // the player when it returns false, so callers just return.
  if (context.lobby.rooms().isMember(RoomKey(room), &session)) return true;
  notMember(context, session, room);
  return false;
}

void close(Context& context, const Room& room) {
  const QString key = RoomKey(room.name);
  // Whoever gets true from closeRoom does the rest, so a room closed from two sides is announced
  // once. The store comes first, so that nothing is dropped or announced for a room that is still
  // stored.
  if (!context.store.lobbyData.closeRoom(room.name)) return;  // closed elsewhere meanwhile
  context.cluster().dropRoom(key);
  context.log.write(u"room %1 closed"_s.arg(room.name));
  context.delivery.roomClosed(key, room.name);
}

// Out of the room, the others told; a temporary room closes behind its last
// member.
void leave(Context& context, Session& session, const QString& key) {
  // A session that is not in the room stops here, so a repeated call neither lowers the cluster's
  // membership nor tells the others twice.
  if (!context.lobby.rooms().leave(key, &session)) return;
  // The number still in the room after this player, by the cluster's membership and not just this
  // server's. It decides below whether a temporary room closes.
  const int left = context.cluster().leaveRoom(key, session.name);
  const std::optional<Room> room = context.store.lobbyData.room(key);
  // Without an answer from the store the key stands in for the name, and the room is not closed
  // here.
  const QString name = room ? room->name : key;
  context.delivery.toRoom(key, Out::RoomPlayerLeft(name, session.name));
  context.delivery.roomCountChanged(key);
  if (room && rooms::ClosesWhenLeft(room->temporary(), left)) close(context, *room);
}

void join(Context& context, Session& session, const Room& room) {
  const QString key = RoomKey(room.name);
  // The cluster judges and records the join before anything changes here, so a refusal leaves
  // nothing to undo. An empty verdict means that it could not be reached.
  const std::optional<rooms::Join> verdict =
      context.cluster().joinRoom(key, session.name, room.capacity, context.facts.roomLimits);
  if (!verdict) return context.notice(session, kCannotReach, Out::Colour::Error);
  switch (*verdict) {
    // Possible even though the caller has just read the room: it may have been closed in between.
    case rooms::Join::NoSuchRoom:
      return noSuchRoom(context, session, room.name);
    case rooms::Join::Full:
      return context.notice(session, u"The room %1 is full."_s.arg(room.name), Out::Colour::Error);
    case rooms::Join::TooManyRooms:
      return context.notice(
          session, u"You are in %1 rooms already; leave one first."_s.arg(context.facts.roomLimits.roomsPerPlayer),
          Out::Colour::Error);
    // Nothing is announced again, but the player still gets the member list and the history below.
    case rooms::Join::AlreadyIn:
      break;
    case rooms::Join::Joins:
      // The others hear first: the joiner is not among them yet.
      context.delivery.toRoom(key, Out::RoomPlayerJoined(room.name, session.name), &session);
      context.lobby.rooms().join(key, &session);
      context.delivery.roomCountChanged(key);
      break;
  }
  // Read after the join, so the list includes the joiner.
  session.connection->send(Out::RoomJoined(room.name, context.cluster().roomMembers(key)));
  ShowArrivalHistory(context, session, room.name);
}

}  // namespace

// joinroom: the room's name. Asked again, it answers with the members.
void JoinRoom(Context& context, Session& session, const protocol::client::JoinRoom& request) {
  const QString name = Texts::Trimmed(request.room);
  bool failed = false;
  // The lookup is empty both for a missing room and for a failed read; failed tells them apart, so
  // it is tested first.
  const std::optional<Room> room = context.store.lobbyData.room(name, &failed);
  if (failed) return context.notice(session, kCannotReach, Out::Colour::Error);
  if (!room) return noSuchRoom(context, session, name);
  join(context, session, *room);
}

void LeaveRoom(Context& context, Session& session, const protocol::client::LeaveRoom& request) {
  const QString name = Texts::Trimmed(request.room);
  // Membership alone decides, so a player can leave even when the store cannot be read. The lookup
  // below serves only to show the name as stored.
  if (!member(context, session, name)) return;
  const std::optional<Room> room = context.store.lobbyData.room(name);
  // Sent before leave, because leave may close a temporary room: the player first gets the answer
  // to the request, with an empty reason.
  session.connection->send(Out::RoomLeft(room ? room->name : name, {}));
  leave(context, session, RoomKey(name));
}

// roomsay: the room, then the text; the line reads as the lobby's own.
void RoomSay(Context& context, Session& session, const protocol::client::RoomSay& request) {
  const QString name = Texts::Trimmed(request.room);
  const QString& text = request.text;
  // The trimmed text only serves the test for blank lines, which are dropped without a notice.
  // What is sent is the text as typed, outer spaces included.
  if (Texts::TrimSpaces(text).isEmpty() || !member(context, session, name)) return;
  const std::optional<Room> room = context.store.lobbyData.room(name);
  // When Ann says "hello", the line reads "Ann: hello". It is filed under the room's key, while
  // the name beside it is the one to show.
  context.delivery.roomLine({0, RoomKey(name), QDateTime::currentMSecsSinceEpoch(),
                             u"%1: %2"_s.arg(session.name, text), int(Out::Colour::Say), NameKey(session.name)},
                            room ? room->name : name, &session);
}

// makeroom: the name, then the title. The maker is its first member.
void MakeRoom(Context& context, Session& session, const protocol::client::MakeRoom& request) {
  const QString name = Texts::Trimmed(request.room);
  // Trimmed first and cut afterwards, so leading blanks do not use up the limit: a title of 50
  // characters keeps its first 40.
  QString title = Texts::Trimmed(request.title).left(kMaxTitleLength);
  if (title.isEmpty()) title = name;
  bool failed = false;
  const bool exists = context.store.lobbyData.room(name, &failed).has_value();
  // Staff are not looked up, so own stays empty for them and the verdict sees no room of theirs.
  const std::optional<Room> own = staff(session) ? std::nullopt : context.store.lobbyData.roomOwnedBy(session.name);
  if (failed) return context.notice(session, kCannotReach, Out::Colour::Error);
  const rooms::Make verdict = rooms::JudgeMake({rooms::ValidRoomName(name), exists, staff(session), own.has_value(),
                                                int(context.lobby.rooms().roomsOf(&session).size())},
                                               context.facts.roomLimits);
  switch (verdict) {
    case rooms::Make::BadName:
      return context.notice(session, u"A room's name has letters, digits, - and _ only, at most 24 of them."_s,
                            Out::Colour::Error);
    case rooms::Make::Exists:
      return context.notice(session, u"A room named %1 already exists."_s.arg(name), Out::Colour::Error);
    case rooms::Make::AlreadyOwnsOne:
      // Reads own, so this verdict must only come when own.has_value() was passed as true.
      return context.notice(session, u"You have a room of your own already: %1."_s.arg(own->name), Out::Colour::Error);
    case rooms::Make::TooManyRooms:
      return context.notice(
          session, u"You are in %1 rooms already; leave one first."_s.arg(context.facts.roomLimits.roomsPerPlayer),
          Out::Colour::Error);
    case rooms::Make::MakesLasting:
    case rooms::Make::MakesTemporary:
      break;
  }
  // The last field is the owner's key: the maker's for a temporary room, empty for a lasting one.
  // CloseRoom compares it with the player asking.
  const Room room{name,
                  {},
                  title,
                  u"Chat"_s,
                  context.facts.roomLimits.roomSize,
                  verdict == rooms::Make::MakesTemporary ? NameKey(session.name) : QString()};
  // Somebody else may have made a room of the same name since the lookup above, so Exists is
  // answered here too.
  switch (context.store.lobbyData.makeRoom(room)) {
    case LobbyData::Made::Exists:
      return context.notice(session, u"A room named %1 already exists."_s.arg(name), Out::Colour::Error);
    case LobbyData::Made::Failed:
      return context.notice(session, kCannotReach, Out::Colour::Error);
    case LobbyData::Made::Yes:
      break;
  }
  context.log.write(u"room %1 made by %2"_s.arg(name, session.name));
  const QList<Room> all = context.store.lobbyData.rooms();
  // The list is read after the insert, so with six rooms now stored the new one is announced at
  // position 5. It goes out before join, so clients know the room before its first count arrives.
  context.delivery.toEveryone(Out::RoomData(room, int(all.size()) - 1, 0));
  join(context, session, room);
}

// closeroom: the name. Staff close any room, a player their own.
void CloseRoom(Context& context, Session& session, const protocol::client::CloseRoom& request) {
  const QString name = Texts::Trimmed(request.room);
  bool failed = false;
  const std::optional<Room> room = context.store.lobbyData.room(name, &failed);
  if (failed) return context.notice(session, kCannotReach, Out::Colour::Error);
  // The ownership test checks room first, so a missing room counts as not owned and is never
  // dereferenced.
  switch (rooms::JudgeClose({room.has_value(), staff(session), room && room->ownerKey == NameKey(session.name)})) {
    case rooms::Close::NoSuchRoom:
      return noSuchRoom(context, session, name);
    case rooms::Close::NotAllowed:
      return context.notice(session, u"Only staff members can close the room %1."_s.arg(room->name),
                            Out::Colour::Error);
    case rooms::Close::Closes:
      return close(context, *room);
  }
}

void LeaveEveryRoom(Context& context, Session& session) {
  // Using leave means the others are told and emptied temporary rooms close, as on a request. The
  // player gets no RoomLeft, which only LeaveRoom sends.
  for (const QString& key : context.lobby.rooms().roomsOf(&session)) leave(context, session, key);
}

void RoomClosedHere(Context& context, const QString& roomKey, const QString& room) {
  // drop takes the room off this server's list and hands back the sessions that were in it. They
  // hear that they are out before the general RoomClosed follows.
  for (Session* s : context.lobby.rooms().drop(roomKey)) s->connection->send(Out::RoomLeft(room, u"closed"_s));
  const QByteArray closed = Out::RoomClosed(room);
  for (Session* s : context.lobby.online()) {
    if (s->features.has(protocol::Feature::Rooms)) s->connection->send(closed);
  }
}

void SendRoomCounts(Context& context, const QSet<QString>& roomKeys) {
  const QHash<QString, int> counts = context.cluster().roomCounts();
  QList<QByteArray> messages;
  // Walks the stored rooms, so a key whose room has closed gets no message. A room missing from
  // counts is reported with 0 players.
  for (const Room& room : context.store.lobbyData.rooms()) {
    const QString key = RoomKey(room.name);
    if (roomKeys.contains(key)) messages.append(Out::RoomCount(room.name, counts.value(key)));
  }
  if (messages.isEmpty()) return;
  for (Session* s : context.lobby.online()) {
    if (!s->features.has(protocol::Feature::Rooms)) continue;
    // The messages were encoded once above and go unchanged to each session that took rooms.
    for (const QByteArray& m : std::as_const(messages)) s->connection->send(m);
  }
}

void SendEveryRoomCount(Context& context, Session& session) {
  const QHash<QString, int> counts = context.cluster().roomCounts();
  for (const Room& room : context.store.lobbyData.rooms()) {
    // Empty rooms are skipped, since welcome has already sent each room with 0 players.
    if (const int n = counts.value(RoomKey(room.name)); n > 0) session.connection->send(Out::RoomCount(room.name, n));
  }
}

void RoomSeatsLost(Context& context, const QList<RoomSeat>& seats) {
  // A set, so a room that lost three players gets three RoomPlayerLeft messages but only one
  // change of count.
  QSet<QString> keys;
  for (const RoomSeat& seat : seats) {
    const std::optional<Room> room = context.store.lobbyData.room(seat.roomKey);
    context.delivery.toRoom(seat.roomKey, Out::RoomPlayerLeft(room ? room->name : seat.roomKey, seat.name));
    keys.insert(seat.roomKey);
  }
  for (const QString& key : std::as_const(keys)) context.delivery.roomCountChanged(key);
  // Comes last, so that the departures are told before a room that they emptied closes.
  CloseEmptyTemporaryRooms(context);
}

void CloseEmptyTemporaryRooms(Context& context) {
  const QHash<QString, int> counts = context.cluster().roomCounts();
  for (const Room& room : context.store.lobbyData.rooms()) {
    // A room absent from counts has the value 0, which is how a room without members shows up
    // here.
    if (rooms::ClosesWhenLeft(room.temporary(), counts.value(RoomKey(room.name)))) close(context, room);
  }
}

}  // namespace lobbyd
