#include "LobbyFixture.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray kBusy = wire({"alertmsg", "The server is busy. Please try again in a moment."});
const QByteArray kTooManyHere =
    wire({"alertmsg", "Too many connections from your address are waiting to log in. Please try again later."});

class FewGuestPlaces : public LobbyTest {
 protected:
  void configure(lobbyd::ServerConfig& config) override {
    config.maxGuests = 4;
    config.maxGuestsPerAddress = 3;
    config.guestSilenceMs = 1000;
    config.guestSilenceUnderPressureMs = 5000;
  }
  // A guest from 127.0.0.`host` once the server counts it.
  std::unique_ptr<TestClient> guest(int host) {
    const int before = server().lobby().guestCount();
    auto client = connect(QHostAddress(u"127.0.0.%1"_s.arg(host)));
    EXPECT_TRUE(pumpUntil([&] { return server().lobby().guestCount() == before + 1; }));
    return client;
  }
};

// The table full of four guests when the newcomer comes, each silent since
// it connected or since it sent a message; the newcomer
// takes the place of the guest silent the longest, whatever its address,
// once it has been silent a second.
TEST_F(FewGuestPlaces, ANewcomerTakesThePlaceOfTheGuestSilentTheLongest) {
  struct Guest {
    int host;
    int silentMs;         // connected this long before the newcomer
    int spokeMsAgo = -1;  // sent a complete message this long before the newcomer; -1: never
  };
  const struct {
    const char* what;
    std::vector<Guest> guests;  // the longest connected first
    int newcomer;
    int replaced;  // the guest whose place it takes; -1: none
    QByteArray newcomerHears;
  } cases[] = {
      {"one per address", {{2, 4000}, {3, 3000}, {4, 2000}, {5, 1500}}, 9, 0, {}},
      {"many per address, the newcomer from one of them", {{2, 4000}, {2, 3000}, {2, 2000}, {3, 1500}}, 3, 0, {}},
      {"mixed: the longest silent, not the busiest address",
       {{3, 4000}, {2, 3000}, {2, 2000}, {2, 1500}}, 9, 0, {}},
      {"a guest that spoke is silent only since", {{2, 4000, 500}, {3, 3000}, {4, 2000}, {5, 1500}}, 9, 1, {}},
      {"nobody silent a second yet: busy", {{2, 900}, {3, 800}, {4, 700}, {5, 600}}, 9, -1, kBusy},
      {"the newcomer's address at its own cap", {{2, 4000}, {2, 3000}, {2, 2000}, {3, 1500}}, 2, -1, kTooManyHere},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Connects and messages in time order, by how long before the newcomer.
    std::vector<std::pair<int, std::size_t>> events;  // (ms before, guest); a guest's second one is its message
    for (std::size_t i = 0; i < c.guests.size(); ++i) {
      events.push_back({c.guests[i].silentMs, i});
      if (c.guests[i].spokeMsAgo >= 0) events.push_back({c.guests[i].spokeMsAgo, i});
    }
    std::stable_sort(events.begin(), events.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    std::vector<std::unique_ptr<TestClient>> guests(c.guests.size());
    int at = events.front().first;
    for (const auto& [before, who] : events) {
      advance(at - before);
      at = before;
      if (!guests[who]) {
        guests[who] = guest(c.guests[who].host);
        continue;
      }
      guests[who]->send(wire({"getprofile", "nobody"}));
      pumpUntil([] { return false; }, 100);
    }
    advance(at);
    auto newcomer = connect(QHostAddress(u"127.0.0.%1"_s.arg(c.newcomer)));
    if (c.replaced >= 0) {
      EXPECT_EQ(guests[std::size_t(c.replaced)]->nextWith("alertmsg"), kBusy);
      EXPECT_TRUE(guests[std::size_t(c.replaced)]->waitClosed());
      EXPECT_TRUE(pumpUntil([&] { return server().lobby().guestCount() == 4; }));
      EXPECT_TRUE(newcomer->isConnected());
    } else {
      EXPECT_EQ(newcomer->next(), c.newcomerHears);
      EXPECT_TRUE(newcomer->waitClosed());
    }
    for (std::size_t i = 0; i < guests.size(); ++i)
      if (int(i) != c.replaced) {
        EXPECT_TRUE(guests[i]->isConnected()) << i;
      }
    guests.clear();
    newcomer.reset();
    EXPECT_TRUE(pumpUntil([&] { return server().lobby().guestCount() == 0; }));
  }
}

// Distinct real users get in, one after the other, while every place is
// held by a staller from an address of its own.
TEST_F(FewGuestPlaces, RealUsersGetInPastStallersFromAsManyAddresses) {
  for (const char* name : {"ann", "bob", "cy"}) createAccount(QString::fromLatin1(name));
  std::vector<std::unique_ptr<TestClient>> stallers;
  for (int host = 2; host < 6; ++host) stallers.push_back(guest(host));
  int host = 10;
  for (const char* name : {"ann", "bob", "cy"}) {
    advance(1000);
    auto real = connect(QHostAddress(u"127.0.0.%1"_s.arg(host++)));
    real->send(loginBytesFor(name, "pw"));
    EXPECT_FALSE(real->nextWith("loginok").isEmpty()) << name;
    // The staller takes the freed place again at once.
    stallers.push_back(guest(host++));
  }
}

// Over three quarters full, a guest silent a few seconds is closed; at three
// quarters or fewer, guests wait the whole login time.
TEST_F(FewGuestPlaces, UnderPressureASilentGuestWaitsSecondsNotTheLoginTime) {
  auto a = guest(2);
  auto b = guest(3);
  auto c = guest(2);
  advance(6000);
  EXPECT_TRUE(a->isConnected());
  EXPECT_TRUE(c->isConnected());
  b->send(wire({"getprofile", "nobody"}));  // b is not silent
  pumpUntil([] { return false; }, 100);
  auto d = guest(4);
  advance(4999);
  EXPECT_TRUE(b->isConnected());
  EXPECT_TRUE(d->isConnected());
  EXPECT_TRUE(a->waitClosed());
  EXPECT_TRUE(c->waitClosed());
  EXPECT_TRUE(pumpUntil([&] { return server().lobby().guestCount() == 2; }));
  advance(1);  // b silent 5 s now, but two of four is no pressure
  pumpUntil([] { return false; }, 100);
  EXPECT_TRUE(b->isConnected());
  EXPECT_TRUE(d->isConnected());
  EXPECT_EQ(logLines.filter(u"silent while the guest places are nearly all taken"_s).size(), 2);
}

}  // namespace
