// A text size picked in Preferences while the windows are open: every open
// window looks as it would after a start at that size, the chat logs keep
// what they hold, a window opened later takes the size, and going back
// gives the windows back their first look.
#include "EveryWindow.h"
#include "chatview/ChatFindBar.h"
#include "chatview/ChatLogView.h"
#include "platform/Preferences.h"
#include "support/TestProgram.h"
#include "ui/ChatLog.h"
#include "ui/PlayerListModel.h"
#include "ui/RoomTabs.h"
#include "ui/TextScale.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What the scale decides in one control: where it stands, how large its
// text is, and what depends on that inside it (a list's row, a log's line).
struct ControlLook {
  QRect geometry;
  qreal points;
  QSize inner;
  bool operator==(const ControlLook&) const = default;
};
// Every named control of every window, by window and the names down to it;
// the window's name alone ("lobby:") stands for the window itself.
using Looks = std::map<std::string, ControlLook>;

std::string pathOf(const QWidget& control, const QWidget& window) {
  QString path;
  for (const QWidget* up = &control; up != &window; up = up->parentWidget())
    if (!up->objectName().isEmpty()) path = up->objectName() + u'/' + path;
  return path.toStdString();
}

QSize innerOf(QWidget& control) {
  if (auto* list = qobject_cast<QListWidget*>(&control); list && list->count() > 0)
    return list->visualItemRect(list->item(0)).size();
  if (auto* log = qobject_cast<chatview::ChatLogView*>(&control)) return log->cursorRect(qint64(0)).size();
  return {};
}

void addLooks(Looks& looks, const char* name, QWidget& window) {
  looks[std::string(name) + ':'] = {QRect(QPoint(), window.size()), window.font().pointSizeF(), {}};
  for (QWidget* control : window.findChildren<QWidget*>()) {
    if (control->objectName().isEmpty() || control->objectName().startsWith(u"qt_") || control->isWindow()) continue;
    if (qobject_cast<const QTabBar*>(control->parentWidget())) continue;  // the bar's own scroll buttons
    looks[std::string(name) + ':' + pathOf(*control, window)] = {control->geometry(), control->font().pointSizeF(),
                                                                 innerOf(*control)};
  }
}

void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

constexpr int kLogLines = 300;

// The windows a user may have open at once, with something in their lists
// and logs; the games list and an about window come later.
struct OpenWindows {
  explicit OpenWindows(TestProgram& app) : windows(app.program().windows()) {
    splash.SetStartStatus(u"Connecting to server..."_s);
    ui::frmMain& lobby = windows.frmMain();
    lobby.players->Replace({u"ann"_s, u"bob"_s});
    for (const QString& name : {u"ann"_s, u"bob"_s}) {
      lobby.lstFriends->addItem(name);
      lobby.lstRooms->addItem(name + u"'s room"_s);
    }
    for (int line = 0; line < kLogLines; ++line)
      modText::AddChatLine(*lobby.txtChat, u"line %1 of the lobby's chat"_s.arg(line), 7);
    lobby.roomTabs->OpenRoom(u"den"_s, u"The Den"_s, {u"ann"_s, u"bob"_s});
    for (int line = 0; line < kLogLines; ++line)
      lobby.roomTabs->AddRoomLine(u"den"_s, u"line %1 in the den"_s.arg(line), 7);
    lobby.roomTabs->LogOf(u"den"_s)->setObjectName(u"denLog"_s);  // so that its look is compared
    lobby.roomTabs->Bar().setCurrentIndex(0);
    lobby.findChat->Open();
    ui::frmProfile& profile = windows.CreateNew<ui::frmProfile>();
    for (QLabel* value : {profile.lblName, profile.lblRName, profile.lblLocation, profile.lblPoints})
      value->setText(u"Someone"_s);
    open = {{"login", &windows.frmLogin()},
            {"account", &windows.frmAccount()},
            {"delete", &windows.frmDeleteAccount()},
            {"lobby", &lobby},
            {"profile", &profile},
            {"status", &windows.frmSendGetData()},
            {"preferences", &windows.Single<ui::frmPreferences>()},
            {"splash", &splash}};
    for (const NamedWindow& window : open) window.widget->show();
    settle();
  }
  // The windows a user opens after the change.
  void openLater() {
    open.append({{"games", &windows.frmGamesList()}, {"about", &windows.CreateNew<ui::frmAbout>()}});
    for (const NamedWindow& window : open.mid(open.size() - 2)) window.widget->show();
    settle();
  }
  Looks looks() {
    Looks all;
    for (const NamedWindow& window : open) addLooks(all, window.name, *window.widget);
    return all;
  }
  ui::frmMain& lobby() { return windows.frmMain(); }
  // Where each window but the lobby stands, its frame included.
  std::map<std::string, QRect> frames() {
    std::map<std::string, QRect> all;
    for (const NamedWindow& window : open)
      if (window.widget != &lobby()) all[window.name] = window.widget->frameGeometry();
    return all;
  }

  ui::Windows& windows;
  ui::frmStart splash;
  QList<NamedWindow> open;
};

// The user picks the size in Preferences by keyboard, one step at a time,
// each step a pick of its own, as the closed box takes arrow keys.
void pick(ui::frmPreferences& preferences, int percent) {
  QComboBox& box = *preferences.cboTextScale;
  const int wanted = box.findData(percent);
  ASSERT_GE(wanted, 0);
  while (box.currentIndex() != wanted) {
    const int was = box.currentIndex();
    QTest::keyClick(&box, box.currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_NE(box.currentIndex(), was);
  }
  settle();
}

std::string differences(const Looks& seen, const Looks& expected) {
  std::string text;
  const auto show = [](const ControlLook& look) {
    const QRect& g = look.geometry;
    return QStringLiteral("%1,%2 %3x%4 %5pt inner %6x%7")
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(look.points)
        .arg(look.inner.width())
        .arg(look.inner.height())
        .toStdString();
  };
  for (const auto& [path, look] : expected) {
    const auto found = seen.find(path);
    if (found == seen.end())
      text += path + ": missing\n";
    else if (!(found->second == look))
      text += path + ": " + show(found->second) + ", a start at that size gives " + show(look) + '\n';
  }
  return text;
}

// The size the windows open at, and the one picked while they are open.
struct Change {
  int from;
  int to;
};

class TextScaleLive : public testing::TestWithParam<Change> {
 protected:
  TextScaleLive() : designedFont_(QApplication::font()) {}
  ~TextScaleLive() override {
    TextScale::SetFactor(1);
    QApplication::setFont(designedFont_);
  }
  // A start of the program at the size: the windows, opened then, as they look.
  Looks FreshStartAt(int percent) {
    Preferences::SetTextScale(percent);
    TextScale::Change(percent);
    TestProgram app;
    OpenWindows windows(app);
    windows.openLater();
    return windows.looks();
  }

 private:
  QFont designedFont_;
};

TEST_P(TextScaleLive, EveryOpenWindowFollowsAPickAtOnceAndComesBack) {
  const auto [from, to] = GetParam();
  const Looks fresh = FreshStartAt(to);
  // The windows must not start where the fresh run left them.
  QSettings().remove(u"Preferences/LobbyGeometry"_s);
  Preferences::SetTextScale(from);
  TextScale::Change(from);
  TestProgram app;
  OpenWindows windows(app);
  const Looks before = windows.looks();
  const std::map<std::string, QRect> placesBefore = windows.frames();

  // The reader is back in the lobby's log; the room's stays at its newest line.
  chatview::ChatLogView& log = *windows.lobby().txtChat;
  chatview::ChatLogView& room = *windows.lobby().roomTabs->LogOf(u"den"_s);
  ASSERT_EQ(room.verticalScrollBar()->value(), room.verticalScrollBar()->maximum());
  const int readingAt = 100;
  log.verticalScrollBar()->setValue(readingAt);
  const qsizetype lines = log.LineCount();
  log.setTextCursor(chatview::ChatCursor(log.Lines(), log.Lines().Start(lines - 3), log.Lines().Start(lines - 2)));
  const QString selected = log.textCursor().selectedText();
  const qint64 layoutsBefore = log.LayoutsMade();

  pick(windows.windows.Single<ui::frmPreferences>(), to);
  EXPECT_EQ(Preferences::TextScale(), to);
  // A window keeps its centre, where the user's eyes are, unless that would
  // put it off the screen.
  const QRect screen = windows.lobby().screen()->availableGeometry();
  for (const auto& [name, frame] : windows.frames()) {
    QRect centred(QPoint(), frame.size());
    centred.moveCenter(placesBefore.at(name).center());
    if (screen.contains(centred)) {
      EXPECT_LE((frame.center() - centred.center()).manhattanLength(), 1) << name;
    } else if (frame.width() <= screen.width() && frame.height() <= screen.height()) {
      EXPECT_TRUE(screen.contains(frame)) << name;
    }
  }
  windows.openLater();
  const Looks after = windows.looks();
  EXPECT_EQ(differences(after, fresh), "") << "from " << from << " % to " << to << " %";

  // Each window's text and size changed, by the scale.
  for (const auto& [path, look] : before) {
    if (!after.count(path)) continue;
    const qreal ratio = after.at(path).points / look.points;
    const qreal wanted = qreal(to) / from;
    EXPECT_NEAR(ratio, wanted, 0.15 * wanted) << path;  // the gear's is capped
    if (path.back() == ':') {
      EXPECT_EQ(after.at(path).geometry.width() > look.geometry.width(), to > from) << path;
    }
  }
  // The logs laid their lines out anew and kept them, the reader's line,
  // the place at the bottom and the selection.
  EXPECT_GT(log.LayoutsMade(), layoutsBefore);
  EXPECT_EQ(log.LineCount(), lines);
  EXPECT_EQ(log.verticalScrollBar()->value(), readingAt);
  EXPECT_EQ(log.textCursor().selectedText(), selected);
  EXPECT_EQ(room.LineCount(), kLogLines + 1);  // after "You are in The Den."
  EXPECT_EQ(room.verticalScrollBar()->value(), room.verticalScrollBar()->maximum());

  pick(windows.windows.Single<ui::frmPreferences>(), from);
  Looks back = windows.looks();
  for (const char* later : {"games:", "about:"})
    std::erase_if(back, [later](const auto& entry) { return entry.first.rfind(later, 0) == 0; });
  EXPECT_EQ(differences(back, before), "") << "back to " << from << " % from " << to << " %";
  EXPECT_EQ(log.verticalScrollBar()->value(), readingAt);
  EXPECT_EQ(room.verticalScrollBar()->value(), room.verticalScrollBar()->maximum());
}

// Down from the largest too: a size Qt keeps from the old font shows only
// where it is larger than the new one.
INSTANTIATE_TEST_SUITE_P(Sizes, TextScaleLive, testing::Values(Change{100, 125}, Change{100, 200}, Change{200, 100}),
                         [](const testing::TestParamInfo<Change>& change) {
                           return std::to_string(change.param.from) + "to" + std::to_string(change.param.to);
                         });

}  // namespace
