#include "app/Program.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "net/incoming_handlers.h"
#include "ui/Windows.h"
#include "ui/frmProfile.h"

#include <QLabel>
#include <QPlainTextEdit>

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

// A profile as it is shown: points and date converted where they can be,
// and as received where they cannot. Field 7, the avatar, is not shown.
struct Profile {
  QString name, points, location, realName, website, email, registered, message, guild, guildTitle;

  explicit Profile(const Fields& fields)
      : name(fields[1]),
        points(
            shownAs(Numbers::StrictLong(fields[2]), fields[2], [](std::int32_t n) { return Numbers::IntegerText(n); })),
        location(fields[3]),
        realName(fields[4]),
        website(fields[5]),
        email(fields[6]),
        registered(shownAs(Dates::StrictDate(fields[8]), fields[8], &Dates::DefaultText)),
        message(fields[9]),
        guild(fields[10]),
        guildTitle(GuildTitle(fields[10], fields[11])) {}

 private:
  template <class Value, class Text>
  static QString shownAs(const std::optional<Value>& value, const QString& received, Text text) {
    return value ? text(*value) : received;
  }
};

}  // namespace

// A window of its own for every profile.
void PlayerStatsPacket(const Fields& fields) {
  const Profile profile(fields);
  ui::frmProfile& window = Program::instance().windows().CreateNew<ui::frmProfile>();
  window.lblName->setText(profile.name);
  window.lblPoints->setText(profile.points);
  window.lblEmail->setText(profile.email);
  window.lblLocation->setText(profile.location);
  window.lblRName->setText(profile.realName);
  window.lblRegistered->setText(profile.registered);
  window.lblWebsite->setText(profile.website);
  window.txtMessage->setPlainText(profile.message);
  window.lblGuild->setText(profile.guild);
  window.lblGuildAccess->setText(profile.guildTitle);
  window.show();
}

}  // namespace modClientTCP::incoming
