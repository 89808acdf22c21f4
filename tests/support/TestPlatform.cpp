/*
 * Fills a Platform with fakes and aims its server address at a local port, keeping raw pointers so
 * that a test can steer the fakes after a program has taken the bundle over. The file helpers all
 * work relative to the temporary program folder. The config file is written before anything else,
 * so it is there for whatever reads it later.
 */
#include "TestPlatform.h"

#include "data/ModINI.h"
#include "net/modClientTCP.h"
#include "platform/TcpSocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

const QByteArray kConfig =
    "[MUSIC]\r\nMusic=0\r\nLoop=0\r\nStart=start.mid\r\nSendGetData=status.mid\r\nMain=lobby.mid\r\n"
    "[SOUND]\r\nSound=0\r\nJoinLobby=\r\nJoinRoom=\r\nLeaveLobby=\r\nLeaveRoom=\r\n"
    "[IPCONFIG]\r\nIP=localhost\r\nPORT=16246\r\n"
    "[Remember]\r\nRemember=0\r\nName=\r\nPassword=\r\nAutoLogin=0\r\n";

// Puts a new fake into the platform's slot; the test keeps a pointer to it.
template <class Fake, class Seam>
Fake* Install(std::unique_ptr<Seam>& slot) {
  // The slot owns the fake. Moving the Platform moves only the unique_ptr, not the object, so the
  // kept pointer stays good until the slot is reset or destroyed.
  auto fake = std::make_unique<Fake>();
  Fake* kept = fake.get();
  slot = std::move(fake);
  return kept;
}

}  // namespace

TestPlatform::TestPlatform(Options options) {
  folder_ = dir_.path();
  if (options.writeConfig) writeFile(QStringLiteral("config.ini"), kConfig);

  Platform& platform = platform_;
  platform.programFolder = folder_;
  if (!options.serverListening) {
    // Bound, never listening: the port stays ours, and a connection to it is refused.
    closedPort_.bind(QHostAddress::LocalHost, 0);
  }
  platform.server = {QStringLiteral("127.0.0.1"), options.serverListening ? peer.port() : closedPort_.localPort()};
  platform.newSocket = [] { return std::make_unique<TcpSocket>(); };
  // With real ticks the ticks member stays null, so only tests that turn them off may use it.
  if (options.realTicks) {
    platform.ticks = std::make_unique<SystemTicks>();
  } else {
    auto fake = std::make_unique<FakeTicks>();
    ticks = fake.get();
    platform.ticks = std::move(fake);
  }
  auto scripted = std::make_unique<ScriptedDialogs>();
  dialogs = scripted.get();
  platform.dialogs = std::move(scripted);
  auto recording = std::make_unique<RecordingEnd>();
  end = recording.get();
  platform.end = std::move(recording);
  platform.media = std::make_unique<SilentMediaControl>();
  platform.wave = std::make_unique<SilentWaveSound>();
  clock = Install<FakeClock>(platform.clock);
  links = Install<RecordingLinks>(platform.links);
  notifier = Install<RecordingNotifier>(platform.notifier);
  alarm = Install<FakeAlarm>(platform.alarm);
  // The factory captures this, so it must not be called after the TestPlatform is gone. The list
  // holds plain pointers, which dangle once an alarm's owner destroys it.
  platform.newAlarm = [this] {
    auto made = std::make_unique<FakeAlarm>();
    alarms.append(made.get());
    return made;
  };
}

QString TestPlatform::file(const QString& name) const { return QDir(folder_).filePath(name); }

void TestPlatform::writeFile(const QString& name, const QByteArray& bytes) const {
  // Creates the parent folders first, so a name such as "a/b.txt" works in an empty program
  // folder.
  QDir(folder_).mkpath(QFileInfo(file(name)).absolutePath());
  QFile out(file(name));
  out.open(QIODevice::WriteOnly);
  out.write(bytes);
}

QByteArray TestPlatform::readFile(const QString& name) const {
  QFile in(file(name));
  in.open(QIODevice::ReadOnly);
  return in.readAll();
}

QString TestPlatform::configValue(const char* section, const char* key) const {
  return ModINI::ReadINI(QString::fromLatin1(section), QString::fromLatin1(key), file(QStringLiteral("config.ini")));
}

void TestPlatform::setConfigValue(const char* section, const char* key, const QString& value) const {
  ModINI::WriteINI(QString::fromLatin1(section), QString::fromLatin1(key), value, file(QStringLiteral("config.ini")));
}

bool TestPlatform::connect() {
  // The address has to be loaded before connecting. If the connect fails, && skips the wait for a
  // client.
  modClientTCP::LoadServerAddress();
  return modClientTCP::ConnectToServer() && peer.waitForClient();
}

// The null receiver means every object in this thread. Deferred deletions are not run by an
// ordinary event pump outside an event loop, so their type is named here.
void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
