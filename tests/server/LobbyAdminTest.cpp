// The operator's commands against a running lobby on PostgreSQL, on one
// server and across two, beside what the lobby's own staff commands do.
#include "ServersFixture.h"
#include "server/app/LobbyAdmin.h"

using namespace Qt::StringLiterals;

namespace {

using lobbyd::LobbyCommand;

// Alice (staff) and carl on server 0, bob on the last server.
class LobbyAdmin : public ServersFixture, public testing::WithParamInterface<int> {
 protected:
  // With one server, index serverCount() - 1 is 0 and bob shares alice's server; with two it is 1,
  // and the commands have to cross servers.
  int serverCount() const override { return GetParam(); }
  void SetUp() override {
    ServersFixture::SetUp();
    // A skip or a fatal failure in the base only returns from the base's SetUp, so it has to be
    // asked for here before a server is used.
    if (IsSkipped() || HasFatalFailure()) return;
    createAccount(u"alice"_s, 4);
    createAccount(u"bob"_s, 0);
    createAccount(u"carl"_s, 0);
    alice = logIn(0, u"alice"_s);
    carl = logIn(0, u"carl"_s);
    bob = logIn(serverCount() - 1, u"bob"_s);
    // Bob may be on the other server, and server 0 learns of him with a delay. Without this wait a
    // test could list or kick before he is known there.
    ASSERT_TRUE(pumpUntil([this] { return server(0).cluster().players().size() == 3; }));
  }
  // For commands that should succeed: a failure is reported with its error text, but the test goes
  // on with whatever was put in done.
  QString run(const LobbyCommand& command) {
    QString done;
    QString error;
    EXPECT_TRUE(lobbyd::RunLobbyCommand(database().target(), command, &done, &error)) << error.toStdString();
    return done;
  }
  // The text of a message's field 1.
  static QString textOf(const QByteArray& message) { return QString::fromLatin1(message.split('\0').value(1)); }
  // Turns a text caused by alice into the one the operator's command should cause, so the tests
  // compare the two without spelling out the wording. The argument is a copy and may be changed.
  static QString asOperator(QString staffText) { return staffText.replace(u"alice"_s, u"Operator"_s); }

  std::unique_ptr<TestClient> carl;
};

TEST_P(LobbyAdmin, WhoListsWhatTheStaffListShows) {
  alice->send(wire({"WHOSONLINE"}));
  const QString shown = textOf(alice->nextWith("saymsg"));
  EXPECT_TRUE(shown.startsWith(u"Players online (3): "_s)) << shown.toStdString();
  EXPECT_EQ(run({LobbyCommand::Kind::Who, {}, {}}), shown);
}

TEST_P(LobbyAdmin, KickEndsASessionAsAStaffKickDoes) {
  // Carl is kicked the staff way first; his alert is the model for bob's.
  alice->send(wire({"KICKPLAYER", "carl"}));
  const QString staffAlert = textOf(carl->nextWith("alertmsg"));
  EXPECT_TRUE(carl->waitClosed());

  // The name is given in capitals and comes back as stored, so the lookup ignores case.
  EXPECT_EQ(run({LobbyCommand::Kind::Kick, u"BOB"_s, {}}), u"bob has been kicked."_s);
  EXPECT_EQ(textOf(bob->nextWith("alertmsg")), asOperator(staffAlert));
  EXPECT_TRUE(bob->waitClosed());
  // Only alice is left once both kicks have reached server 0. The next kick has to find bob gone,
  // so it must wait for this.
  EXPECT_TRUE(pumpUntil([this] { return server(0).cluster().players().size() == 1; }));

  QString done;
  QString error;
  EXPECT_FALSE(lobbyd::RunLobbyCommand(database().target(), {LobbyCommand::Kind::Kick, u"bob"_s, {}}, &done, &error));
  EXPECT_EQ(error, u"bob is not online."_s);
  // A kick does not bar the account: bob logs in again, and this time the alert carries a reason.
  bob = logIn(serverCount() - 1, u"bob"_s);
  run({LobbyCommand::Kind::Kick, u"bob"_s, u"spam, again"_s});
  EXPECT_EQ(textOf(bob->nextWith("alertmsg")), u"You have been kicked from the lobby by Operator: spam, again"_s);
}

TEST_P(LobbyAdmin, BanStoresTheBanAndEndsTheSessionAsAStaffBanDoes) {
  alice->send(wire({"BANPLAYER", "carl"}));
  const QString staffAlert = textOf(carl->nextWith("alertmsg"));
  EXPECT_EQ(run({LobbyCommand::Kind::Ban, u"bob"_s, {}}), u"bob has been banned."_s);
  EXPECT_EQ(textOf(bob->nextWith("alertmsg")), asOperator(staffAlert));
  EXPECT_TRUE(bob->waitClosed());
  // Refused like carl from then on, by either server.
  for (const QString& name : {u"bob"_s, u"carl"_s}) {
    // A bare client instead of logIn, which would report the missing welcome as a failure. With
    // two servers, carl's ban was made on server 0 and is tested on server 1.
    auto again = std::make_unique<TestClient>(server(serverCount() - 1).port());
    again->send(LobbyTest::loginBytesFor(name.toLatin1(), "pw"));
    EXPECT_TRUE(textOf(again->nextWith("alertmsg")).contains(u"banned"_s)) << name.toStdString();
  }
}

TEST_P(LobbyAdmin, AnnounceReachesEveryoneAsAGlobalLineDoes) {
  alice->send(wire({"globalmsg", "from staff"}));
  const QByteArray staffLine = bob->nextWith("globalmsg");
  ASSERT_FALSE(staffLine.isEmpty());
  run({LobbyCommand::Kind::Announce, {}, u"restart at nine"_s});
  // Only the sender and text are swapped in the raw bytes, so the remaining fields must be the
  // same as in a staff line.
  const QByteArray expected = QByteArray(staffLine).replace("alice: from staff", "Operator: restart at nine");
  // The staff line came to alice and carl too; the next one is the operator's.
  EXPECT_EQ(alice->nextWith("globalmsg"), staffLine);
  EXPECT_EQ(carl->nextWith("globalmsg"), staffLine);
  // Reading the staff line first matters for alice and carl, since nextWith returns the oldest
  // match. Bob has already read his.
  for (TestClient* player : {alice.get(), bob.get(), carl.get()}) EXPECT_EQ(player->nextWith("globalmsg"), expected);
}

// Gives the cases readable names in place of the default index.
INSTANTIATE_TEST_SUITE_P(Servers, LobbyAdmin, testing::Values(1, 2), [](const testing::TestParamInfo<int>& p) {
  return p.param == 1 ? "OneServer" : "TwoServers";
});

}  // namespace
