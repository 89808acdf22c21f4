#include "server/app/EventLoop.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The test processes choose their loop as vintrel-lobbyd does, so every
// server test runs on the dispatcher the server runs on.
TEST(EventLoop, TheServersLoopIsTheEpollOne) {
  ASSERT_NE(QAbstractEventDispatcher::instance(), nullptr);
  EXPECT_STREQ(QAbstractEventDispatcher::instance()->metaObject()->className(), "lobbyd::EpollDispatcher");
  EXPECT_TRUE(lobbyd::OnOwnEventLoop());
}

struct Setting {
  std::optional<QByteArray> before;  // none: not set
  QByteArray after;
};

class EventLoopChoice : public testing::TestWithParam<Setting> {
 protected:
  void SetUp() override { saved_ = qgetenv("QT_NO_GLIB"); }
  void TearDown() override { qputenv("QT_NO_GLIB", saved_); }
  QByteArray saved_;
};

TEST_P(EventLoopChoice, AnOperatorsOwnSettingStands) {
  if (GetParam().before)
    qputenv("QT_NO_GLIB", *GetParam().before);
  else
    qunsetenv("QT_NO_GLIB");
  lobbyd::UseOwnEventLoop();
  EXPECT_TRUE(qEnvironmentVariableIsSet("QT_NO_GLIB"));
  EXPECT_EQ(qgetenv("QT_NO_GLIB"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Settings, EventLoopChoice,
                         testing::Values(Setting{std::nullopt, "1"}, Setting{QByteArray(""), ""},
                                         Setting{QByteArray("0"), "0"}));

}  // namespace
