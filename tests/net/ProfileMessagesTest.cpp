/*
 * Checks what the lobby shows when a playerstatspacket message arrives. The tests build a message,
 * mostly with Profile, pass it through receiveProfile to the lobby under test, and compare the
 * texts recorded for the window that opened. They cover where the fields end up, which numbers and
 * dates are converted and which are left as received, how the guild title depends on guild and
 * level, and that a second profile does not take over the first one's window.
 */
#include "core/Dates.h"
#include "support/RecordedLobby.h"

using namespace Qt::StringLiterals;

namespace {

// Only the fields whose handling varies are parameters. The rest are fixed and differ from one
// another, so a field shown in the wrong place makes a comparison fail.
QByteArray Profile(QByteArrayView name, QByteArrayView points, QByteArrayView registered, QByteArrayView guild,
                   QByteArrayView level) {
  return Message({"playerstatspacket", name, points, "Town", "Bob Builder", "http://bob.example", "bob@example",
                  "avatar.png", registered, "Hi <b>there</b>", guild, level});
}

class ProfileMessages : public RecordedLobbyTest {
 protected:
  // The one profile window that the message opened and showed.
  const lobby::ProfileText& receiveProfile(const QByteArray& message) {
    // Counted before the message, so that one that opens no window, or two, fails here.
    const qsizetype before = views().profiles.size();
    receive(message);
    EXPECT_EQ(views().profiles.size(), before + 1);
    // The check keeps last() off an empty list and keeps an earlier case's profile from passing as
    // the new one. The result refers into views().profiles, so use it before the next message adds
    // to that list.
    return views().profiles.size() > before ? views().profiles.last() : empty_;
  }

 private:
  lobby::ProfileText empty_;
};

// The avatar, field 7, is not shown (the profile window test checks its picture stays empty).
TEST_F(ProfileMessages, EveryFieldGoesToItsPlace) {
  const lobby::ProfileText& profile = receiveProfile(Profile("bob", "1200", "2024-05-01", "Knights", "2"));
  EXPECT_EQ(profile.name, u"bob"_s);
  EXPECT_EQ(profile.points, u"1200"_s);
  EXPECT_EQ(profile.location, u"Town"_s);
  EXPECT_EQ(profile.realName, u"Bob Builder"_s);
  EXPECT_EQ(profile.website, u"http://bob.example"_s);
  EXPECT_EQ(profile.email, u"bob@example"_s);
  // A date without a time counts as the start of that day.
  EXPECT_EQ(profile.registered, Dates::DefaultText(QDate(2024, 5, 1).startOfDay()));
  EXPECT_EQ(profile.message, u"Hi <b>there</b>"_s);
  EXPECT_EQ(profile.guild, u"Knights"_s);
  EXPECT_EQ(profile.guildTitle, u"Trainer"_s);
  EXPECT_TRUE(takeSent().isEmpty());
}

TEST_F(ProfileMessages, PointsAndDatesAreConvertedOrShownAsReceived) {
  const struct {
    // Spaces around a number are dropped and 2.5 becomes 2. Text that is not wholly a number, such
    // as 12x, or a value beyond 32 bits is shown as it came.
    QByteArrayView points;
    QString shownPoints;
    // Year-first and month-first dates are both read, so 5/1/2024 is the first of May. What cannot
    // be a date, such as month 13, stays as received.
    QByteArrayView registered;
    QString shownDate;
  } cases[] = {
      {" 1200 ", u"1200"_s, "2024-05-01 13:45:00", Dates::DefaultText(QDateTime(QDate(2024, 5, 1), QTime(13, 45)))},
      {"-5", u"-5"_s, "5/1/2024", Dates::DefaultText(QDate(2024, 5, 1).startOfDay())},
      {"2.5", u"2"_s, "never", u"never"_s},
      {"12x", u"12x"_s, "", QString()},
      {"99999999999", u"99999999999"_s, "2024-13-45", u"2024-13-45"_s},
      {"", QString(), "<i>soon</i>", u"<i>soon</i>"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points.data());
    const lobby::ProfileText& profile = receiveProfile(Profile("bob", c.points, c.registered, "", "0"));
    EXPECT_EQ(profile.points, c.shownPoints);
    EXPECT_EQ(profile.registered, c.shownDate);
  }
}

TEST_F(ProfileMessages, TheGuildTitleFollowsTheGuildAndItsLevel) {
  const struct {
    QByteArrayView guild;
    // The level is compared as a number, so 4e0 is 4 and -0 is 0. In these rows the guild matters
    // at level 0 alone: Trainee with one, Player without. Levels with no title, such as 1.5 or 9,
    // are shown as received.
    QByteArrayView level;
    QString title;
  } cases[] = {
      {"Knights", "0", u"Trainee"_s}, {"", "0", u"Player"_s},          {"   ", "0", u"Trainee"_s},  // spaces are a name
      {"", " -0 ", u"Player"_s},      {"Knights", "1.0", u"Member"_s}, {"", "1", u"Member"_s},
      {"Knights", "2", u"Trainer"_s}, {"Knights", "3", u"Shaman"_s},   {"Knights", "4e0", u"Master"_s},
      {"Knights", "1.5", u"1.5"_s},   {"Knights", "9", u"9"_s},        {"Knights", "", QString()},
      {"Knights", "x", u"x"_s},       {"", "<b>5</b>", u"<b>5</b>"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guild.toByteArray().append('/').append(c.level).toStdString());
    const lobby::ProfileText& profile = receiveProfile(Profile("bob", "1", "", c.guild, c.level));
    EXPECT_EQ(profile.guildTitle, c.title);
    EXPECT_EQ(profile.guild, QString::fromLatin1(c.guild));
  }
}

TEST_F(ProfileMessages, EveryProfileGetsAWindowOfItsOwn) {
  receiveProfile(Profile("ann", "1", "", "", "0"));
  receiveProfile(Profile("bob", "2", "", "", "0"));
  ASSERT_EQ(views().profiles.size(), 2);
  EXPECT_EQ(views().profiles[0].name, u"ann"_s);
  EXPECT_EQ(views().profiles[1].name, u"bob"_s);
  // Every field missing: still a window, and no level is shown as received.
  EXPECT_EQ(receiveProfile(Message({"playerstatspacket"})).guildTitle, QString());
}

}  // namespace
