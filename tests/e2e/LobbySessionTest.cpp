#include "LobbyServerProcess.h"
#include "RawPlayer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(LobbyServerProcess, StartsAndTakesAHandMadePlayer) {
  LobbyServerProcess server;
  ASSERT_TRUE(server.started()) << server.log().toStdString();
  RawPlayer ann(server.port());
  ASSERT_TRUE(ann.createAndLogIn(u"ann"_s, u"secret"_s));
  EXPECT_TRUE(server.log().contains(u"ann"_s));
  EXPECT_FALSE(server.log().contains(u"secret"_s));
}

}  // namespace
