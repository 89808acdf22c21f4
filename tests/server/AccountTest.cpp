/*
 * Drives account creation and deletion through client connections to a lobby server and compares
 * the replies byte for byte. The table test sends one creation request per row and expects one
 * notice. The later tests also look behind the replies, into the account store and the log, to see
 * what was kept, which session ended and what the other player was told.
 */
#include "LobbyFixture.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// newfaccountied: name, password, location, real name, website, e-mail,
// avatar, date, message.
QByteArray newAccount(QByteArrayView name, QByteArrayView password = "pw") {
  return wire({"newfaccountied", name, password, "Oslo", "Ann A", "ann.example", "ann@example", "0", "12/22/26", "Hi"});
}

struct Creation {
  const char* name;
  QByteArray request;
  QByteArray reply;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of its raw bytes.
void PrintTo(const Creation& row, std::ostream* os) { *os << row.name; }

// LobbyTest is a GoogleTest fixture already, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class AccountCreation : public LobbyTest, public testing::WithParamInterface<Creation> {};

TEST_P(AccountCreation, IsAnsweredWithANotice) {
  // Stored in mixed case so that the TakenInAnyCase row, asking for TAKEN, clashes only if names
  // are compared without regard to case.
  createAccount(u"Taken"_s);
  auto client = connect();
  client->send(GetParam().request);
  EXPECT_EQ(client->next(), GetParam().reply);
}

// NameTooLong asks for the letters a to u, which is 21 characters, one over the limit its notice
// states.
INSTANTIATE_TEST_SUITE_P(
    Table, AccountCreation,
    testing::Values(
        Creation{"Created", newAccount("ann"),
                 wire({"plainmsg", "The account ann has been created. You can log in now.", "3"})},
        Creation{"TakenInAnyCase", newAccount("TAKEN"),
                 wire({"plainmsg", "The name TAKEN is taken. Please choose another.", "1"})},
        Creation{"NameWithSpace", newAccount("ann b"),
                 wire({"plainmsg", "A user name holds only letters, digits, \"_\", \"-\" and \".\".", "1"})},
        Creation{"NameTooLong", newAccount("abcdefghijklmnopqrstu"),
                 wire({"plainmsg", "A user name has 1 to 20 characters.", "1"})},
        Creation{"NoPassword", newAccount("ann", ""), wire({"plainmsg", "A password has 1 to 128 characters.", "1"})},
        Creation{"LineBreakInAProfileEntry",
                 wire({"newfaccountied", "ann", "pw", "Oslo\r\n[Admin] x", "Ann", "", "", "0", "12/22/26", "Hi"}),
                 wire({"plainmsg", "A profile entry holds no line breaks or control characters.", "1"})},
        Creation{"TabInTheMessage",
                 wire({"newfaccountied", "ann", "pw", "Oslo", "Ann", "", "", "0", "12/22/26", "Hi\tthere"}),
                 wire({"plainmsg", "A profile entry holds no line breaks or control characters.", "1"})}),
    ParamName<Creation>);

TEST_F(LobbyTest, ACreationCompletesAfterTheClientHangsUpAndKeepsOnlyAHash) {
  {
    auto client = connect();
    client->send(newAccount("ann", "hunter22"));
    client->close();
  }
  // The client hung up without reading a reply, so the store is polled instead; ANN must find the
  // account requested as ann.
  ASSERT_TRUE(pumpUntil([this] { return server().accounts().find(u"ANN"_s).has_value(); }));
  const lobbyd::Account ann = *server().accounts().find(u"ann"_s);
  EXPECT_EQ(ann.profile.location, u"Oslo"_s);
  EXPECT_EQ(ann.profile.realName, u"Ann A"_s);
  EXPECT_EQ(ann.profile.message, u"Hi"_s);
  // The registration day is the current date, not the 12/22/26 that the request carried.
  EXPECT_EQ(ann.registered, QDate::currentDate());
  const QByteArray hash = server().accounts().passwordHash(u"ann"_s);
  EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();
  EXPECT_FALSE(hash.contains("hunter22"));
  EXPECT_EQ(logLines.filter(u"account created ann"_s).size(), 1);
  for (const QString& line : logLines) EXPECT_FALSE(line.contains(u"hunter22"_s));
  logIn(u"ann"_s, u"hunter22"_s);
}

TEST_F(LobbyTest, DeletionNeedsThePasswordAndEndsTheAccountsSession) {
  twoPlayers(0);
  auto other = connect();
  other->send(wire({"delimaccounted", "bob", "wrong"}));
  EXPECT_EQ(other->next(), wire({"plainmsg", "Wrong user name or password: no account was deleted.", "2"}));
  EXPECT_TRUE(server().accounts().find(u"bob"_s));

  // Spaces around the name and its case are ignored, and the notices give the stored spelling,
  // bob.
  other->send(wire({"delimaccounted", " BOB ", "pw"}));
  EXPECT_EQ(other->next(), wire({"plainmsg", "The account bob has been deleted.", "3"}));
  EXPECT_EQ(bob->next(), wire({"alertmsg", "Your account bob has been deleted."}));
  EXPECT_TRUE(bob->waitClosed());
  EXPECT_EQ(alice->next(), wire({"onlinelist", "1", "alice", "1"}));
  EXPECT_FALSE(server().accounts().find(u"bob"_s));
  other->send(loginBytes("bob", "bob", "pw"));
  EXPECT_EQ(other->next(), wire({"alertmsg", "Wrong user name or password."}));
}

TEST_F(LobbyTest, DeletingOnesOwnAccountWhileLoggedIn) {
  twoPlayers(0);
  bob->send(wire({"delimaccounted", "bob", "pw"}));
  // Bob's own connection made the request, so it gets the success notice here and not the alertmsg
  // that a deletion from another connection sends him.
  EXPECT_EQ(bob->next(), wire({"plainmsg", "The account bob has been deleted.", "3"}));
  EXPECT_EQ(alice->next(), wire({"onlinelist", "1", "alice", "1"}));
  EXPECT_EQ(logLines.filter(u"logout bob (account deleted)"_s).size(), 1);
}

}  // namespace
