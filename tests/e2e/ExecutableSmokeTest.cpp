#include "LobbyServerProcess.h"
#include "LoopbackPeer.h"
#include "RawPlayer.h"
#include "VirtualDisplay.h"
#include "core/BuildSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The shipped executable in a program folder of its own, set to log in by itself.
void prepareProgramFolder(const QString& folder, const QString& name, const QString& password) {
  ASSERT_TRUE(QFile::copy(QStringLiteral(VINTREL_CLIENT_PATH), QDir(folder).filePath(u"vintrel"_s)));
  QFile config(QDir(folder).filePath(u"config.ini"_s));
  ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  // A clear password, as an older settings file holds it.
  config.write(
      "[MUSIC]\r\nMusic=0\r\nLoop=0\r\nStart=\r\nSendGetData=\r\nMain=\r\n[SOUND]\r\nSound=0\r\n"
      "[IPCONFIG]\r\nIP=localhost\r\nPORT=16246\r\n[Remember]\r\nRemember=1\r\nName=" +
      name.toLatin1() + "\r\nPassword=" + password.toLatin1() + "\r\nAutoLogin=1\r\n");
}

TEST(Executable, LogsInByItselfAgainstTheBuiltInServer) {
  LobbyServerProcess server(BuildSettings::kServerPort);
  ASSERT_TRUE(server.started()) << "the built-in port is taken:\n" << server.log().toStdString();
  RawPlayer setup(server.port());
  ASSERT_TRUE(setup.createAccount(u"smoke"_s, u"pw smoke"_s));

  VirtualDisplay display;
  ASSERT_FALSE(display.name().isEmpty());
  QTemporaryDir folder;
  prepareProgramFolder(folder.path(), u"smoke"_s, u"pw smoke"_s);

  QProcess client;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(u"QT_QPA_PLATFORM"_s);
  environment.insert(u"DISPLAY"_s, display.name());
  client.setProcessEnvironment(environment);
  client.setProcessChannelMode(QProcess::MergedChannels);
  client.start(QDir(folder.path()).filePath(u"vintrel"_s), {});
  ASSERT_TRUE(client.waitForStarted(10000));

  // Seen from the server: the player is online.
  RawPlayer observer(server.port());
  ASSERT_TRUE(observer.createAccount(u"watcher"_s, u"pw"_s));
  ASSERT_TRUE(observer.logIn(u"watcher"_s, u"pw"_s));
  // Every login sends everyone the new list; ask too, in case it came first.
  observer.send({u"ONLINELIST"_s});
  const bool online = waitUntil([&] { return observer.waitFor(u"onlinelist", 200).contains(u"smoke"_s); }, 30000);
  EXPECT_TRUE(online) << "display " << display.name().toStdString() << ", client exit " << client.exitCode() << ": "
                      << client.readAll().toStdString() << "\n"
                      << server.log().toStdString();
  EXPECT_EQ(client.state(), QProcess::Running);
  client.kill();
  client.waitForFinished(5000);
}

}  // namespace
