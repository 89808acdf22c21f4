#include "app/Program.h"
#include "core/Numbers.h"
#include "core/Texts.h"
#include "net/RoomInfo.h"
#include "net/incoming_handlers.h"
#include "ui/Windows.h"
#include "ui/frmGamesList.h"
#include "ui/frmMain.h"

#include <QListWidget>

#include <limits>

namespace modClientTCP::incoming {
namespace {

ui::Windows& windows() { return Program::instance().windows(); }

// Fields `first` up to `last` (inclusive) in steps of `step`, as far as the
// message holds them: a count never reads past what the server sent.
QStringList FieldsUpTo(const Fields& fields, qsizetype first, std::int64_t last, qsizetype step) {
  QStringList taken;
  for (qsizetype index = first; index <= last && index < fields.size(); index += step) taken << fields[index];
  return taken;
}

}  // namespace

// Fields 2 to n are the names. A count that is no 32-bit number cannot say
// which fields are names, so every name the message holds is added.
void GamesList(const Fields& fields) {
  const std::optional<std::int32_t> count = Numbers::StrictLong(fields[1]);
  const std::int64_t last = count ? *count : std::numeric_limits<std::int64_t>::max();
  ui::frmGamesList& games = windows().frmGamesList();
  games.show();
  games.lstGames->addItems(FieldsUpTo(fields, 2, last, 1));
}

// At its position when the list has one there, at the end otherwise.
void RoomData(const Fields& fields) {
  const RoomInfo room = RoomInfo::FromFields(fields);
  QListWidget& rooms = *windows().frmMain().lstRooms;
  const int position =
      room.Position && *room.Position >= 0 && *room.Position <= rooms.count() ? *room.Position : rooms.count();
  rooms.insertItem(position, room.Title);
}

// The k-th name is field 2k. A count beyond the 32-bit range is as large as
// a count can be, or as small.
void OnlineList(const Fields& fields) {
  QListWidget& players = *windows().frmMain().lstPlayers;
  players.clear();
  const double announced = Numbers::LeadingNumber(fields[1]);
  const std::int64_t count =
      Numbers::RoundToLong(announced).value_or(announced > 0 ? std::numeric_limits<std::int32_t>::max() : 0);
  QStringList names = FieldsUpTo(fields, 2, 2 * count, 2);
  for (QString& name : names) name = Texts::Trimmed(name);
  players.addItems(names);
}

}  // namespace modClientTCP::incoming
