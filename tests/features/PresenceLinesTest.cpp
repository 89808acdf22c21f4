#include "features/PresenceLines.h"
#include "platform/Preferences.h"
#include "support/RecordedLobby.h"

using namespace Qt::StringLiterals;

namespace {

TEST(ComparePlayers, NamesWhoCameThenWhoWentInTheirListsOrder) {
  const struct {
    QStringList before, now, joined, left;
  } rows[] = {
      {{}, {u"ann"_s}, {u"ann"_s}, {}},
      {{u"ann"_s, u"bob"_s}, {u"bob"_s, u"ann"_s}, {}, {}},
      {{u"ann"_s, u"bob"_s, u"cy"_s}, {u"dee"_s, u"bob"_s, u"al"_s}, {u"dee"_s, u"al"_s}, {u"ann"_s, u"cy"_s}},
      {{u"Ann"_s}, {u"ann"_s}, {u"ann"_s}, {u"Ann"_s}},  // names are told apart by case, as the list shows them
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.now.join(u',').toStdString());
    const features::PresenceChange change = features::ComparePlayers(row.before, row.now);
    EXPECT_EQ(change.joined, row.joined);
    EXPECT_EQ(change.left, row.left);
  }
}

class PresenceLinesTest : public RecordedLobbyTest {
 protected:
  void list(const QList<QByteArrayView>& names) {
    QList<QByteArrayView> fields = {"onlinelist"};
    const QByteArray count = QByteArray::number(names.size());
    fields.append(count);
    for (const QByteArrayView& name : names) fields << name << "";
    receive(Message(fields));
  }
  QStringList lines() const {
    QStringList out;
    for (const RecordingViews::ChatLine& line : app.views.addedLines) out.append(line.text);
    return out;
  }
  features::PresenceLines presence{app.events};
};

TEST_F(PresenceLinesTest, EachChangeBetweenTwoListsIsOneLineAndTheFirstListAfterALoginNone) {
  Preferences::Write(Preferences::Flag::ShowPresence, true);
  list({"ann", "bob"});  // before any login: the first list is who is there
  receive(Message({"loginok", "1"}));
  list({"ann", "bob"});
  EXPECT_TRUE(lines().isEmpty());
  list({"bob", "cy"});
  EXPECT_EQ(lines(), (QStringList{u"cy has joined the lobby."_s, u"ann has left the lobby."_s}));
  EXPECT_EQ(app.views.addedLines.front().colourIndex, 8);
  receive(Message({"loginok", "1"}));  // a new login: who is there is no news
  list({"dee"});
  EXPECT_EQ(lines().size(), 2);
  list({"dee", "eve"});
  EXPECT_EQ(lines().last(), u"eve has joined the lobby."_s);
}

TEST_F(PresenceLinesTest, WithThePreferenceOffNothingIsSaidAndTurningItOnReportsOnlyTheNextChange) {
  receive(Message({"loginok", "1"}));
  list({"ann"});
  list({"ann", "bob"});
  list({"bob"});
  EXPECT_TRUE(lines().isEmpty());
  Preferences::Write(Preferences::Flag::ShowPresence, true);
  list({"bob", "cy"});
  EXPECT_EQ(lines(), QStringList{u"cy has joined the lobby."_s});
}

}  // namespace
