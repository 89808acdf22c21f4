#include "core/Numbers.h"
#include "core/Texts.h"
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "lobby/RoomsView.h"
#include "lobby/WindowsView.h"
#include "net/RoomInfo.h"
#include "net/IncomingHandlers.h"
#include "net/modClientTCP.h"
#include "platform/Platform.h"
#include "platform/Ticks.h"

#include <limits>

namespace modClientTCP::incoming {

void GamesList(const protocol::server::GamesList& list) {
  lobby::Windows().Show(lobby::Window::GamesList);
  lobby::Windows().AddGames(list.names);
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

// Our server puts each player's index after the name, which places a
// player who later comes alone.
void OnlineList(const protocol::server::OnlineList& list) {
  QList<PlayerRoster::Entry> entries;
  entries.reserve(list.players.size());
  for (const protocol::server::OnlineList::Player& player : list.players) entries.append({player.name, player.index});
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

void BuddyList(const protocol::server::BuddyList& list) {
  QList<lobby::Friend> friends;
  friends.reserve(list.buddies.size());
  for (const protocol::server::BuddyList::Buddy& buddy : list.buddies) friends.append({buddy.name, buddy.online});
  lobby::LobbyWindow().SetFriends(friends);
}

}  // namespace modClientTCP::incoming

namespace modClientTCP {

namespace {
// Each change costs the list view a layout of every row: while a flood
// goes on, the list catches up at most this often, and at its end.
constexpr std::uint32_t kFloodListMs = 150;
}  // namespace

void EndOfBurst(bool floodGoesOn) {
  PlayerRoster& players = state().Players;
  if (!players.HasBurst()) return;
  const std::uint32_t now = Platform::Installed().ticks->Now();
  std::optional<std::uint32_t>& shownAt = state().PlayersShownAt;
  if (floodGoesOn && shownAt && now - *shownAt < kFloodListMs) return;  // modulo 2^32: survives the wrap
  shownAt = now;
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
