#include "core/Dates.h"
#include "core/Numbers.h"
#include "lobby/WindowsView.h"
#include "net/IncomingHandlers.h"

#include <utility>

namespace modClientTCP::incoming {
namespace {

// The guild title by level; the first row that applies wins. A level that
// is no number, or none of these, is shown as the server sent it.
QString guildTitle(const QString& guild, const protocol::Reading<double>& levelField) {
  const std::optional<double> level = levelField.value;
  if (level == 0.0) return guild.isEmpty() ? QStringLiteral("Player") : QStringLiteral("Trainee");
  static const std::pair<double, QString> titles[] = {{1, QStringLiteral("Member")},
                                                      {2, QStringLiteral("Trainer")},
                                                      {3, QStringLiteral("Shaman")},
                                                      {4, QStringLiteral("Master")}};
  for (const auto& [value, title] : titles) {
    if (level == value) return title;
  }
  return levelField.text;
}

template <class Value, class Text>
QString shownAs(const protocol::Reading<Value>& field, Text text) {
  return field.value ? text(*field.value) : field.text;
}

// Points and date converted where they can be, and as received where they
// cannot. The avatar is not shown.
lobby::ProfileText profileOf(const protocol::server::PlayerStatsPacket& stats) {
  return {
      .name = stats.name,
      .points = shownAs(stats.points, [](std::int32_t n) { return Numbers::IntegerText(n); }),
      .location = stats.location,
      .realName = stats.realName,
      .website = stats.website,
      .email = stats.email,
      .registered = shownAs(stats.registered, &Dates::DefaultText),
      .message = stats.message,
      .guild = stats.guild,
      .guildTitle = guildTitle(stats.guild, stats.guildLevel),
  };
}

}  // namespace

// A window of its own for every profile.
void PlayerStatsPacket(const protocol::server::PlayerStatsPacket& stats) {
  lobby::Windows().ShowProfile(profileOf(stats));
}

}  // namespace modClientTCP::incoming
