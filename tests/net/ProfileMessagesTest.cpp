#include "core/Dates.h"
#include "net/MemoryLobby.h"
#include "ui/frmProfile.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

// The profile windows on the screen.
QList<ui::frmProfile*> ProfileWindows() {
  QList<ui::frmProfile*> found;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* profile = qobject_cast<ui::frmProfile*>(window);
    if (profile && profile->isVisible()) found << profile;
  }
  return found;
}

QByteArray Profile(QByteArrayView name, QByteArrayView points, QByteArrayView registered, QByteArrayView guild,
                   QByteArrayView level) {
  return Message({"playerstatspacket", name, points, "Town", "Bob Builder", "http://bob.example", "bob@example",
                  "avatar.png", registered, "Hi <b>there</b>", guild, level});
}

class ProfileMessages : public MemoryLobbyTest {
 protected:
  // The one profile window that the message opened and showed.
  ui::frmProfile& receiveProfile(const QByteArray& message) {
    const QList<ui::frmProfile*> before = ProfileWindows();
    receive(message);
    QList<ui::frmProfile*> opened = ProfileWindows();
    opened.removeIf([&](ui::frmProfile* window) { return before.contains(window); });
    EXPECT_EQ(opened.size(), 1);
    return *opened.value(0, &empty_);
  }

 private:
  ui::frmProfile empty_;
};

TEST_F(ProfileMessages, EveryFieldGoesToItsControl) {
  const ui::frmProfile& profile = receiveProfile(Profile("bob", "1200", "2024-05-01", "Knights", "2"));
  EXPECT_FALSE(profile.isModal());
  EXPECT_EQ(profile.lblName->text(), u"bob"_s);
  EXPECT_EQ(profile.lblPoints->text(), u"1200"_s);
  EXPECT_EQ(profile.lblLocation->text(), u"Town"_s);
  EXPECT_EQ(profile.lblRName->text(), u"Bob Builder"_s);
  EXPECT_EQ(profile.lblWebsite->text(), u"http://bob.example"_s);
  EXPECT_EQ(profile.lblEmail->text(), u"bob@example"_s);
  EXPECT_EQ(profile.lblRegistered->text(), Dates::DefaultText(QDate(2024, 5, 1).startOfDay()));
  EXPECT_EQ(profile.txtMessage->toPlainText(), u"Hi <b>there</b>"_s);
  EXPECT_EQ(profile.lblGuild->text(), u"Knights"_s);
  EXPECT_EQ(profile.lblGuildAccess->text(), u"Trainer"_s);
  EXPECT_TRUE(profile.picAvatar->pixmap().isNull());  // the avatar is not shown
  EXPECT_TRUE(profile.picAvatar->text().isEmpty());
  EXPECT_TRUE(takeSent().isEmpty());
}

TEST_F(ProfileMessages, PointsAndDatesAreConvertedOrShownAsReceived) {
  const struct {
    QByteArrayView points;
    QString shownPoints;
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
    const ui::frmProfile& profile = receiveProfile(Profile("bob", c.points, c.registered, "", "0"));
    EXPECT_EQ(profile.lblPoints->text(), c.shownPoints);
    EXPECT_EQ(profile.lblRegistered->text(), c.shownDate);
  }
}

TEST_F(ProfileMessages, TheGuildTitleFollowsTheGuildAndItsLevel) {
  const struct {
    QByteArrayView guild;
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
    const ui::frmProfile& profile = receiveProfile(Profile("bob", "1", "", c.guild, c.level));
    EXPECT_EQ(profile.lblGuildAccess->text(), c.title);
    EXPECT_EQ(profile.lblGuild->text(), QString::fromLatin1(c.guild));
  }
}

TEST_F(ProfileMessages, EveryProfileGetsAWindowOfItsOwn) {
  const ui::frmProfile& ann = receiveProfile(Profile("ann", "1", "", "", "0"));
  const ui::frmProfile& bob = receiveProfile(Profile("bob", "2", "", "", "0"));
  EXPECT_EQ(ProfileWindows().size(), 2);
  EXPECT_EQ(ann.lblName->text(), u"ann"_s);
  EXPECT_EQ(bob.lblName->text(), u"bob"_s);
  // Every field missing: still a window, and no level is shown as received.
  EXPECT_EQ(receiveProfile(Message({"playerstatspacket"})).lblGuildAccess->text(), QString());
}

}  // namespace
