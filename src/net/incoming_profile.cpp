#include "core/Dates.h"
#include "core/Numbers.h"
#include "lobby/WindowsView.h"
#include "net/incoming_handlers.h"

#include <utility>

namespace modClientTCP::incoming {
namespace {

// The guild title by level; the first row that applies wins. A level that
// is no number, or none of these, is shown as the server sent it.
QString GuildTitle(const QString& guild, const QString& levelField) {
  const std::optional<double> level = Numbers::StrictNumber(levelField);
  if (level == 0.0) return guild.isEmpty() ? QStringLiteral("Player") : QStringLiteral("Trainee");
  static const std::pair<double, QString> titles[] = {{1, QStringLiteral("Member")},
                                                      {2, QStringLiteral("Trainer")},
                                                      {3, QStringLiteral("Shaman")},
                                                      {4, QStringLiteral("Master")}};
  for (const auto& [value, title] : titles) {
    if (level == value) return title;
  }
  return levelField;
}

template <class Value, class Text>
QString ShownAs(const std::optional<Value>& value, const QString& received, Text text) {
  return value ? text(*value) : received;
}

// Points and date converted where they can be, and as received where they
// cannot. Field 7, the avatar, is not shown.
lobby::ProfileText ProfileOf(const protocol::Message& fields) {
  return {
      .name = fields[1],
      .points =
          ShownAs(Numbers::StrictLong(fields[2]), fields[2], [](std::int32_t n) { return Numbers::IntegerText(n); }),
      .location = fields[3],
      .realName = fields[4],
      .website = fields[5],
      .email = fields[6],
      .registered = ShownAs(Dates::StrictDate(fields[8]), fields[8], &Dates::DefaultText),
      .message = fields[9],
      .guild = fields[10],
      .guildTitle = GuildTitle(fields[10], fields[11]),
  };
}

}  // namespace

// A window of its own for every profile.
void PlayerStatsPacket(const protocol::Message& fields) { lobby::Windows().ShowProfile(ProfileOf(fields)); }

}  // namespace modClientTCP::incoming
