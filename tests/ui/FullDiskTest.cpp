// Every write the program makes into its folder, on a disk that is full:
// the old file stays whole, and the user hears of it once where asked to.
#include "chatview/ChatLogView.h"
#include "ui/ChatLog.h"
#include "net/modClientTCP.h"
#include "support/FullDisk.h"
#include "support/TestProgram.h"
#include "ui/Windows.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The writers below are stored before the test makes its first program, so the windows are looked
// up when a writer runs and belong to the program of that pass.
ui::Windows& windows() { return Program::Instance().windows(); }

// One way the program comes to write a file: `write` drives it through the interface or a packet,
// `file` is what it would replace, and `boxStart` opens the message the user should get.
struct Writer {
  const char* what;
  QString file;
  std::function<void()> write;
  QString boxStart;  // empty: no box
};

const Writer kWriters[] = {
    {"Apply", u"config.ini"_s,
     [] {
       ui::frmMain& lobby = windows().frmMain();
       lobby.chkMusic->setChecked(true);
       lobby.txtMain->setText(QString(4000, u'm'));
       lobby.cmdApply_Click();
     },
     u"The settings could not be saved to: "_s},
    {"Login remembering", u"config.ini"_s,
     [] {
       ui::frmLogin& login = windows().frmLogin();
       login.txtName->setText(u"bob"_s);
       login.txtPass->setText(u"pw"_s);
       login.chkRemember->setChecked(true);
       login.cmdLogin->click();
     },
     u"The settings could not be saved to: "_s},
    {"Save Chat", u"VintrelChat.txt"_s,
     [] {
       ui::frmMain& lobby = windows().frmMain();
       // 2000 lines of 100 characters make at least 200,000 bytes, too many for the 4 KiB disk but
       // well within the 16 MiB one.
       for (int i = 0; i < 2000; ++i) modText::AddChatLine(*lobby.txtChat, QString(100, u'c'), 4);
       lobby.mnuSave->trigger();
     },
     u"The chat could not be saved to: "_s},
    {"news", u"News.ini"_s, [] { modClientTCP::HandlePacket(u"news"_s + QChar(0) + QString(5000, u'n')); }, {}},
};

struct Disk {
  const char* what;
  qint64 room;
  bool flushFails;
};

// The last row has 1 << 24 bytes, 16 MiB, more than any writer here needs, so there only the flush
// can stop the write.
const Disk kDisks[] = {
    {"28 bytes free", 28, false},
    {"4 KiB free", 4096, false},
    {"nothing free", 0, false},
    {"the last flush fails", 1 << 24, true},
};

TEST(FullDisk, LeavesEveryFileAsItWasAndSaysSoOnceWhereAsked) {
  // 12 kB, more than some of the disks can take.
  const QByteArray old = "; " + QByteArray(12'000, 'x') +
                         "\r\n[MUSIC]\r\nMusic=0\r\n[IPCONFIG]\r\nIP=localhost\r\n[Remember]\r\nRemember=0\r\n";
  for (const Writer& writer : kWriters) {
    for (const Disk& disk : kDisks) {
      SCOPED_TRACE(std::string(writer.what) + ", " + disk.what);
      // A new program for each pair keeps boxes and files of one pass out of the counts of the
      // next.
      TestProgram test({.writeConfig = true, .realTicks = false, .serverListening = false});
      test.ticks->step = 500;
      // Put in place before the full disk is installed, so the old content itself is complete.
      test.writeFile(writer.file, old);
      auto full = std::make_unique<FullDisk>();
      full->room = disk.room;
      full->flushFails = disk.flushFails;
      // Ownership moves to the platform on the next line; this reference still reaches the object
      // to read its commit count.
      const FullDisk& seen = *full;
      test.program().platform().files = std::move(full);

      writer.write();

      EXPECT_EQ(test.readFile(writer.file), old);
      EXPECT_EQ(seen.commits, 0);
      if (writer.boxStart.isEmpty()) {
        EXPECT_TRUE(test.dialogs->boxes.isEmpty());
      } else {
        qsizetype told = 0;
        // Each comparison adds 0 or 1. Boxes with other texts may appear as well, but the one
        // about saving must come exactly once.
        for (const auto& box : test.dialogs->boxes) told += box.text.startsWith(writer.boxStart);
        EXPECT_EQ(told, 1);
      }
    }
  }
}

}  // namespace
