/*
 * Drives the program's secondary windows through their real buttons, menu items and tabs, and
 * checks how long each window lives, what text format it uses, which music it starts and which
 * home page address it opens. The lobby cases share a fixture that supplies the program and its
 * windows, while the home page table builds a new program for each row. Where an outside effect
 * matters, the cases read the music commands or put a recording page in place of the web engine.
 */
#include "LobbyFixture.h"
#include "audio/modSound.h"
#include "net/modClientTCP.h"
#include "platform/widgets/WebView.h"
#include "ui/frmAbout.h"
#include "ui/frmGamesList.h"
#include "ui/frmProfile.h"
#include "ui/frmSendGetData.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Needs a count of at least 1, because the first window is the one closed. Guarded pointers turn
// null when their window is destroyed, which tells a destroyed window from a hidden one.
template <class W>
void OpenSeveralAndCloseOne(ui::Windows& windows, int count) {
  QList<QPointer<W>> open;
  for (int i = 0; i < count; ++i) {
    W& window = windows.CreateNew<W>();
    window.show();
    open.append(&window);
  }
  for (const auto& window : open) EXPECT_TRUE(window && window->isVisible());
  open.first()->cmdClose->click();
  // Destruction is deferred past the click, so the pointer is tested only after the pending
  // deletes have run.
  RunDeferredDeletes();
  EXPECT_TRUE(open.first().isNull());
  for (qsizetype i = 1; i < open.size(); ++i) EXPECT_TRUE(open[i] && open[i]->isVisible());
}

TEST_F(LobbyTest, ProfileWindowsAreOnePerUseAndCloseOneByOne) { OpenSeveralAndCloseOne<ui::frmProfile>(windows(), 2); }

TEST_F(LobbyTest, AboutItemOpensOneMoreAboutWindowAtEveryPick) {
  for (int i = 0; i < 3; ++i) lobby().mnuVintrel->trigger();
  int open = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<ui::frmAbout*>(widget) && widget->isVisible()) ++open;
  EXPECT_EQ(open, 3);
  // Three windows from the menu are still open here; the helper adds three more and checks only
  // its own.
  OpenSeveralAndCloseOne<ui::frmAbout>(windows(), 3);
}

TEST_F(LobbyTest, ServerTextInProfileAndStatusIsPlainText) {
  ui::frmProfile& profile = windows().CreateNew<ui::frmProfile>();
  // A QLabel left at its default format would guess, and could render markup as rich text. Its
  // text() returns the source either way, so the format has to be checked too.
  for (QLabel* label : profile.findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
  modClientTCP::SetStatus(QStringLiteral("<b>x</b>"));
  EXPECT_EQ(windows().frmSendGetData().lblStatus->textFormat(), Qt::PlainText);
  EXPECT_EQ(windows().frmSendGetData().lblStatus->text(), QStringLiteral("<b>x</b>"));
}

TEST_F(LobbyTest, GamesListKeepsItsEntriesAcrossOk) {
  ui::frmGamesList& list = windows().frmGamesList();
  list.lstGames->addItems({QStringLiteral("Chess"), QStringLiteral("Go")});
  list.show();
  list.cmdOK->click();
  EXPECT_FALSE(list.isVisible());
  // The same address shows that OK hid the window instead of replacing it, which is why the
  // entries survive.
  EXPECT_EQ(windows().Find<ui::frmGamesList>(), &list);
  list.show();
  EXPECT_EQ(list.lstGames->count(), 2);
  EXPECT_EQ(list.lstGames->item(1)->text(), QStringLiteral("Go"));
}

TEST_F(LobbyTest, StatusWindowStartsTheStatusTuneOnceAtItsFirstUse) {
  app.writeFile(QStringLiteral("config.ini"), "[MUSIC]\r\nMusic=1\r\nSendGetData=status.mid\r\nMain=lobby.mid\r\n");
  lobby();  // the music's notification window, playing the lobby tune
  modClientTCP::SetStatus(QStringLiteral("Connecting..."));
  EXPECT_EQ(modSound::CurrentMusic(), QStringLiteral("status.mid"));
  // A different tune serves as a marker: if the second SetStatus started the status tune again,
  // status.mid would replace other.mid.
  modSound::PlayMusic(QStringLiteral("other.mid"));
  modClientTCP::SetStatus(QStringLiteral("Logging in..."));
  EXPECT_EQ(modSound::CurrentMusic(), QStringLiteral("other.mid"));
  EXPECT_FALSE(windows().frmSendGetData().isVisible());  // SetStatus neither shows nor hides
}

TEST_F(LobbyTest, StatusWindowWithMusicOffStartsNoMusic) {
  windows().frmSendGetData();
  EXPECT_TRUE(modSound::CurrentMusic().isEmpty());
  EXPECT_FALSE(app.program().platform().media->Commands().contains(QStringLiteral("play background notify")));
}

// A stand-in for the engine that records what it was asked to open.
struct RecordingPage final : WebPage {
  explicit RecordingPage(QStringList& log) : opened(log) {}
  void Navigate(const QUrl& address) override { opened << address.toString(); }
  // A reference, so addresses stay readable in the test's list after the page has been handed
  // over.
  QStringList& opened;
};

TEST_F(LobbyTest, HomePageIsCreatedWhenItsTabIsFirstShownAndOpensTheRememberedAddress) {
  int created = 0;
  QStringList opened;
  app.program().platform().newWebPage = [&](QWidget&) {
    ++created;
    return std::make_unique<RecordingPage>(opened);
  };
  ui::frmMain& window = lobby();
  window.show();
  const QString home = QUrl::fromLocalFile(QDir(app.folder()).filePath(QStringLiteral("home/index.html"))).toString();
  EXPECT_EQ(window.WebBrowser1->LocationURL().toString(), home);
  EXPECT_EQ(created, 0);
  window.SSTab1->setCurrentIndex(3);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(opened, QStringList{home});
  window.SSTab1->setCurrentIndex(0);
  // Loading again must reuse the existing page: the creation count stays at 1 while the same
  // address is recorded a second time.
  window.Load();
  window.SSTab1->setCurrentIndex(3);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(opened, (QStringList{home, home}));
}

}  // namespace

namespace {

using namespace Qt::StringLiterals;

// Installed, the shipped page lies in the data folder, not the program folder.
struct HomePageCase {
  const char* label;
  bool inOwn, inShipped;
  bool fromShipped;  // expected
};

// The program's own page wins when both exist, and its path is also the expected address when
// neither does.
TEST(HomePage, OpensThePageWhereItLies) {
  const HomePageCase rows[] = {
      {"OwnFolder", true, true, false}, {"ShippedOnly", false, true, true}, {"Nowhere", false, false, false}};
  for (const HomePageCase& row : rows) {
    SCOPED_TRACE(row.label);
    QTemporaryDir shipped;
    TestProgram app;
    const QString page = u"home/index.html"_s;
    if (row.inOwn) app.writeFile(page, "<p>own</p>");
    if (row.inShipped) {
      // Opening a file for writing does not create its folder.
      QDir().mkpath(shipped.filePath(u"home"_s));
      QFile file(shipped.filePath(page));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Set before this program's first frmMain() call, so the lobby finds it when choosing the
    // address.
    app.program().platform().shippedFolder = shipped.path();
    const QString expected = (row.fromShipped ? shipped.filePath(page) : app.file(page));
    EXPECT_EQ(app.program().windows().frmMain().WebBrowser1->LocationURL(), QUrl::fromLocalFile(expected));
  }
}

}  // namespace
