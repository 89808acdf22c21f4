/*
 * Tests the life of windows held by the registry: creation on first use, the close request,
 * teardown and deferred deletion. Probe windows append each step to one shared list, and the tests
 * compare that list with the expected order. Deletion happens later than unloading, so a test has
 * to call RunDeferredDeletes before it looks for the "deleted" entry or a cleared QPointer. A
 * counter in the test program tells how often the program was asked to end.
 */
#include "support/TestProgram.h"
#include "ui/Windows.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ui::Form;

namespace {

// What the probe windows did, in order.
QStringList events;

ui::Windows& windows() { return Program::Instance().windows(); }

// Takes the derived type as its parameter so that the shared steps can log under that type's own
// name. A test sets verdict to choose what the next close request answers.
template <class Self>
class Probe : public QWidget, public Form {
 public:
  ~Probe() override { events << name() + u" deleted"_s; }
  QWidget& Widget() override { return *this; }
  void Load() override { events << name() + u" load"_s; }
  CloseVerdict QueryUnload() override {
    events << name() + u" query"_s;
    return verdict;
  }
  void Teardown() override { events << name() + u" teardown"_s; }

  CloseVerdict verdict = CloseVerdict::Unload;

 private:
  // Reads a static member, not a virtual function, so it still gives the right name in ~Probe,
  // when the derived part is already gone.
  QString name() const { return QString::fromLatin1(Self::kName); }
};

// Outer and Inner use each other, so Outer::Load is only declared in its class and defined once
// Inner is complete.
struct Inner;
// Its load step uses a window whose load step comes back to it.
struct Outer : Probe<Outer> {
  static constexpr const char* kName = "outer";
  void Load() override;
};
struct Inner : Probe<Inner> {
  static constexpr const char* kName = "inner";
  void Load() override {
    Probe::Load();
    // Runs while Outer is still inside its own load step. The registry must already know Outer by
    // then; otherwise this call would create another one and the two load steps would call each
    // other without end.
    events << (windows().Single<Outer>().isVisible() ? u"outer visible"_s : u"outer found hidden"_s);
  }
};
void Outer::Load() {
  Probe::Load();
  windows().Single<Inner>();
  events << u"outer load done"_s;
}

struct Plain : Probe<Plain> {
  static constexpr const char* kName = "plain";
};

class Registry : public ::testing::Test {
 protected:
  // The list outlives each test, so entries from windows deleted after the previous test's last
  // check are dropped here.
  void SetUp() override { events.clear(); }
  TestProgram test;
};

TEST_F(Registry, CreatesOnFirstUseAndNestedLoadStepsFindTheSameWindow) {
  EXPECT_EQ(windows().Find<Outer>(), nullptr);
  EXPECT_EQ(windows().Find<Inner>(), nullptr);
  EXPECT_TRUE(events.isEmpty());

  Outer& outer = windows().Single<Outer>();
  EXPECT_EQ((QStringList{u"outer load"_s, u"inner load"_s, u"outer found hidden"_s, u"outer load done"_s}), events);
  EXPECT_EQ(&windows().Single<Outer>(), &outer);
  EXPECT_EQ(windows().Find<Outer>(), &outer);
  EXPECT_NE(windows().Find<Inner>(), nullptr);
  EXPECT_EQ(events.size(), 4);  // no second load step
}

TEST_F(Registry, UnloadFollowsTheCloseRequestsVerdict) {
  const struct {
    Form::CloseVerdict verdict;
    bool unloaded;
    int endCalls;
  } cases[] = {
      {Form::CloseVerdict::Unload, true, 0},
      {Form::CloseVerdict::Refuse, false, 0},
      {Form::CloseVerdict::EndProgram, false, 1},
  };
  for (const auto& c : cases) {
    events.clear();
    test.end->calls = 0;
    Plain& window = windows().Single<Plain>();
    window.show();
    window.verdict = c.verdict;
    // Turns null once the window is deleted, which a plain reference could not show.
    QPointer<QWidget> alive(&window);

    EXPECT_EQ(windows().Unload(window), c.unloaded);
    RunDeferredDeletes();
    EXPECT_EQ(test.end->calls, c.endCalls);
    EXPECT_EQ(windows().Find<Plain>() == nullptr, c.unloaded);
    EXPECT_EQ(alive.isNull(), c.unloaded);
    // A window that stays gets the query but no teardown. The comparison comes before the clean-up
    // below, which adds entries of its own.
    const QStringList expected =
        c.unloaded ? QStringList{u"plain load"_s, u"plain query"_s, u"plain teardown"_s, u"plain deleted"_s}
                   : QStringList{u"plain load"_s, u"plain query"_s};
    EXPECT_EQ(events, expected);
    // A window left in the registry would be returned by Single in the next case without a new
    // "plain load" entry, so it is unloaded with a verdict that lets it go.
    if (!c.unloaded) {
      EXPECT_TRUE(window.isVisible());  // neither refusing nor ending the program hides it
      window.verdict = Form::CloseVerdict::Unload;
      windows().Unload(window);
      RunDeferredDeletes();
    }
  }
}

TEST_F(Registry, ATitleBarCloseUnloadsAndTheWindowOutlivesItsOwnHandler) {
  Plain& window = windows().Single<Plain>();
  window.show();
  QPointer<QWidget> alive(&window);
  window.close();
  EXPECT_FALSE(alive.isNull());  // deleted later, not under the caller
  EXPECT_EQ(windows().Find<Plain>(), nullptr);
  // Unloading again while it waits for deletion runs nothing twice.
  EXPECT_FALSE(windows().Unload(window));
  RunDeferredDeletes();
  EXPECT_TRUE(alive.isNull());
  EXPECT_EQ(events, (QStringList{u"plain load"_s, u"plain query"_s, u"plain teardown"_s, u"plain deleted"_s}));

  // The next use creates a fresh window and runs its load step again.
  events.clear();
  windows().Single<Plain>();
  EXPECT_EQ(events, QStringList{u"plain load"_s});
}

TEST_F(Registry, WindowsCreatedAnewEachTimeStayOpenSideBySide) {
  Plain& first = windows().CreateNew<Plain>();
  Plain& second = windows().CreateNew<Plain>();
  EXPECT_NE(&first, &second);
  // Find does not report windows made with CreateNew, even while two of them are open.
  EXPECT_EQ(windows().Find<Plain>(), nullptr);
  EXPECT_EQ(events, (QStringList{u"plain load"_s, u"plain load"_s}));
  windows().Unload(first);
  RunDeferredDeletes();
  // A new window starts hidden; showing it is left to the caller.
  EXPECT_TRUE(windows().CreateNew<Plain>().isHidden());
}

// A window the user closes ends the program only when nothing is left on
// screen; a window unloaded by the program itself never does.
TEST_F(Registry, AUsersCloseThatLeavesNothingOnScreenEndsTheProgram) {
  const struct {
    const char* label;
    bool otherShown;
    bool byUser;
    int ends;
  } cases[] = {
      {"last window, closed by the user", false, true, 1},
      {"another window still shown", true, true, 0},
      {"unloaded by the program", false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The counter is not reset between cases, so only its growth is compared.
    const int endsBefore = test.end->calls;
    Plain& window = windows().CreateNew<Plain>();
    Plain& other = windows().CreateNew<Plain>();
    window.show();
    // A window that exists but is hidden does not count as being on screen: the first case ends
    // the program although the other window is still there.
    other.setVisible(c.otherShown);
    if (c.byUser)
      window.close();
    else
      windows().Unload(window);
    EXPECT_EQ(test.end->calls - endsBefore, c.ends);
    // Takes the second window away before the next case, where it would otherwise still be on
    // screen. The ends have been compared by now.
    windows().Unload(other);
    RunDeferredDeletes();
  }
}

}  // namespace
