#include "core/Numbers.h"
#include "core/Texts.h"
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "lobby/RoomsView.h"
#include "lobby/WindowsView.h"
#include "net/RoomInfo.h"
#include "net/incoming_handlers.h"
#include "net/modClientTCP.h"

#include <limits>

namespace modClientTCP::incoming {
namespace {

// Fields `first` up to `last` (inclusive) in steps of `step`, as far as the
// message holds them: a count never reads past what the server sent.
QStringList FieldsUpTo(const protocol::Message& fields, qsizetype first, std::int64_t last, qsizetype step) {
  QStringList taken;
  for (qsizetype index = first; index <= last && index < fields.size(); index += step) taken << fields[index];
  return taken;
}

// A count beyond the 32-bit range is as large as a count can be, or as small.
std::int64_t AnnouncedCount(const QString& field) {
  const double announced = Numbers::LeadingNumber(field);
  return Numbers::RoundToLong(announced).value_or(announced > 0 ? std::numeric_limits<std::int32_t>::max() : 0);
}

}  // namespace

// Fields 2 to n are the names. A count that is no 32-bit number cannot say
// which fields are names, so every name the message holds is added.
void GamesList(const protocol::Message& fields) {
  const std::optional<std::int32_t> count = Numbers::StrictLong(fields[1]);
  const std::int64_t last = count ? *count : std::numeric_limits<std::int64_t>::max();
  lobby::Windows().Show(lobby::Window::GamesList);
  lobby::Windows().AddGames(FieldsUpTo(fields, 2, last, 1));
}

// At its position when the list has one there, at the end otherwise.
void RoomData(const protocol::server::RoomData& data) {
  const RoomInfo room = RoomInfo::From(data);
  lobby::LobbyView& view = lobby::LobbyWindow();
  const int count = view.RoomCount();
  const int position = room.Position && *room.Position >= 0 && *room.Position <= count ? *room.Position : count;
  view.InsertRoom(position, room.Title);
  // An empty list was emptied for a new login: the rows known before went.
  RoomBook& rooms = state().Rooms;
  if (count == 0) rooms.ClearListed();
  rooms.Listed(position, data.name, data.title);
  if (lobby::RoomsView* tabs = lobby::RoomTabs(); tabs && RoomsTaken() && data.players)
    tabs->SetListedRoomPlayers(position, *data.players);
  emit lobby::Events().RoomAdded(room.Title, position);
}

// The k-th name is field 2k. Our server puts each player's index after
// the name, which places a player who later comes alone.
void OnlineList(const protocol::Message& fields) {
  const QStringList names = FieldsUpTo(fields, 2, 2 * AnnouncedCount(fields[1]), 2);
  QList<PlayerRoster::Entry> entries;
  entries.reserve(names.size());
  for (qsizetype k = 0; k < names.size(); ++k)
    entries.append({Texts::Trimmed(names[k]), Numbers::LeadingLong(fields[2 * k + 3]).value_or(0)});
  state().Players.Replace(std::move(entries));
}

// A player already listed stays as listed.
void PlayerJoined(const protocol::server::PlayerJoined& joined) {
  const QString& name = joined.name;
  if (name.isEmpty()) return;
  state().Players.Join(name, joined.index ? std::optional<std::int64_t>(*joined.index) : std::nullopt);
}

// Each as if it had come alone, in the same burst.
void PlayersJoined(const protocol::server::PlayersJoined& joined) {
  for (const protocol::server::PlayerJoined& player : joined.players) PlayerJoined(player);
}

// A name not listed changes nothing.
void PlayerLeft(const protocol::server::PlayerLeft& left) { state().Players.Leave(left.name); }

// The k-th friend's name is field 2k, whether it is online field 2k + 1
// ("1" online, anything else offline).
void BuddyList(const protocol::Message& fields) {
  const std::int64_t count = AnnouncedCount(fields[1]);
  QList<lobby::Friend> friends;
  for (qsizetype index = 2; (index - 2) / 2 < count && index < fields.size(); index += 2)
    friends.append({Texts::Trimmed(fields[index]), Numbers::StrictNumber(fields[index + 1]) == 1.0});
  lobby::LobbyWindow().SetFriends(friends);
}

}  // namespace modClientTCP::incoming

namespace modClientTCP {

void EndOfBurst() {
  PlayerRoster& players = state().Players;
  if (!players.HasBurst()) return;
  const PlayerRoster::Burst burst = players.TakeBurst();
  if (burst.replaced) {
    const QStringList names = players.Names();
    lobby::LobbyWindow().SetPlayers(names);
    emit lobby::Events().PlayerListReplaced(names);
  } else {
    lobby::LobbyWindow().ChangePlayers(burst.steps);
  }
  if (burst.replaced || !burst.joined.isEmpty() || !burst.left.isEmpty())
    emit lobby::Events().PlayersCameAndWent(burst.joined, burst.left, burst.replaced);
}

}  // namespace modClientTCP
