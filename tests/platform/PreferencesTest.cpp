#include "platform/Preferences.h"
#include "platform/UserSettings.h"

#include <QSettings>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Preferences, ABooleanReadsAsQtOrAnAdministratorWritesIt) {
  const struct {
    QString stored;
    std::optional<bool> read;
  } cases[] = {
      {u"true"_s, true},   {u"false"_s, false}, {u"True"_s, true}, {u" FALSE "_s, false}, {u"1"_s, true},
      {u"0"_s, false},     {u" 1 "_s, true},    {{}, {}},          {u"yes"_s, {}},        {u"2"_s, {}},
      {u"truex"_s, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    EXPECT_EQ(Preferences::StoredBoolean(c.stored), c.read);
  }
}

// What QSettings itself writes for a boolean is read back, and what we write
// QSettings reads as that boolean; a value neither knows keeps the default.
TEST(Preferences, AFlagRoundTripsThroughQtsOwnBooleans) {
  QSettings store(u"Vintrel"_s, u"Vintrel"_s);
  for (const bool on : {true, false}) {
    store.setValue(u"Preferences/ShowTimes"_s, on);
    store.sync();
    EXPECT_EQ(Preferences::Read(Preferences::Flag::ShowTimes), on);
    Preferences::Write(Preferences::Flag::EnterSends, on);
    store.sync();
    EXPECT_EQ(store.value(u"Preferences/EnterSends"_s).toBool(), on);
  }
  UserSettings::Write(u"Preferences"_s, u"Notify"_s, u"maybe"_s);
  EXPECT_TRUE(Preferences::Read(Preferences::Flag::Notify));
}

}  // namespace
