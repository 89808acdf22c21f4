#include "LobbyFixture.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray kBusy = wire({"alertmsg", "The server is busy. Please try again in a moment."});

class FewGuestPlaces : public LobbyTest {
  void configure(lobbyd::ServerConfig& config) override {
    config.maxGuests = 4;
    config.maxGuestsPerAddress = 3;
  }
};

// The guest places are all taken: a newcomer from a fresh address takes the
// oldest place of the address holding the most; one from an address that
// already has a guest is refused.
TEST_F(FewGuestPlaces, ANewcomerFromAFreshAddressTakesTheBusiestAddresssOldestPlace) {
  createAccount(u"real"_s);
  std::vector<std::unique_ptr<TestClient>> silent;
  for (int i = 0; i < 3; ++i) {
    silent.push_back(connect(QHostAddress(u"127.0.0.2"_s)));
    advance(10);  // each a little younger than the one before
  }
  silent.push_back(connect(QHostAddress(u"127.0.0.3"_s)));
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().guestCount() == 4; }));

  auto real = connect(QHostAddress(u"127.0.0.4"_s));
  EXPECT_EQ(silent[0]->next(), kBusy);
  EXPECT_TRUE(silent[0]->waitClosed());
  real->send(loginBytesFor("real", "pw"));
  EXPECT_FALSE(real->nextWith("loginok").isEmpty());
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(silent[std::size_t(i)]->isConnected()) << i;

  // real is online now: one place is free, then all are taken again.
  auto more = connect(QHostAddress(u"127.0.0.5"_s));
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().guestCount() == 4; }));
  auto again = connect(QHostAddress(u"127.0.0.3"_s));  // has a guest already
  EXPECT_EQ(again->next(), kBusy);
  EXPECT_TRUE(again->waitClosed());
  auto fresh = connect(QHostAddress(u"127.0.0.6"_s));
  EXPECT_EQ(silent[1]->next(), kBusy);
  EXPECT_TRUE(more->isConnected());
  EXPECT_TRUE(fresh->isConnected());
}

}  // namespace
