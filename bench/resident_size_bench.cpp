// The installed-style client's resident memory under a virtual display, beside
// a bare Qt main window's measured in the same run:
//   login_quiet    the login window on screen, music and sound off
//   login_music    the same with music on (the SoundFont's cost on top)
//   login_after    music on, its tunes one short note: the tune has ended
//   home_tab       logged in, before and after the home tab was first shown
// Figures are counters in MiB; engine_before_home counts the web engine and
// OpenGL driver libraries mapped before the tab was shown (0 is the goal).
// The client connects to the built-in port: run it where that port is free.

#include "WaitUntil.h"
#include "core/BuildSettings.h"
#include "e2e/LobbyServerProcess.h"
#include "e2e/RawPlayer.h"
#include "e2e/VirtualDisplay.h"
#include "platform/TrackEnd.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr char kMusicOff[] =
    "[MUSIC]\r\nMusic=0\r\nLoop=0\r\nStart=start.mid\r\nSendGetData=status.mid\r\nMain=lobby.mid\r\n";
constexpr char kMusicOn[] =
    "[MUSIC]\r\nMusic=1\r\nLoop=1\r\nStart=start.mid\r\nSendGetData=status.mid\r\nMain=lobby.mid\r\n";
constexpr char kSoundOff[] = "[SOUND]\r\nSound=0\r\n[IPCONFIG]\r\nIP=localhost\r\nPORT=16246\r\n";

VirtualDisplay& Display() {
  static VirtualDisplay display;
  return display;
}

// What /proc says of one process.
QByteArray ProcFile(qint64 pid, const char* name) {
  QFile file(u"/proc/%1/%2"_s.arg(pid).arg(QLatin1StringView(name)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray StatusField(qint64 pid, const QByteArray& field) {
  for (const QByteArray& line : ProcFile(pid, "status").split('\n')) {
    if (line.startsWith(QByteArray(field + ':'))) return line.mid(field.size() + 1).trimmed();
  }
  return {};
}

double ResidentMiB(qint64 pid) { return StatusField(pid, "VmRSS").split(' ').value(0).toDouble() / 1024.0; }

// The resident memory of every process below `pid` (the engine's helpers).
double DescendantsMiB(qint64 pid) {
  std::multimap<qint64, qint64> children;
  for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
    bool number = false;
    const qint64 id = entry.toLongLong(&number);
    if (number) children.emplace(StatusField(id, "PPid").toLongLong(), id);
  }
  double total = 0;
  std::vector<qint64> open{pid};
  while (!open.empty()) {
    const qint64 parent = open.back();
    open.pop_back();
    for (auto [it, end] = children.equal_range(parent); it != end; ++it) {
      total += ResidentMiB(it->second);
      open.push_back(it->second);
    }
  }
  return total;
}

// The web engine, and the OpenGL driver that Qt loads only for it.
int EngineLibraries(qint64 pid) {
  int count = 0;
  for (const QByteArray& line : ProcFile(pid, "maps").split('\n')) {
    for (const char* library :
         {"libQt6WebEngine", "libQt6Quick.so", "_dri.so", "libGLX_mesa", "libLLVM", "libgallium"}) {
      if (line.contains(library)) ++count;
    }
  }
  return count;
}

// Waits until a window whose title matches `title` (a regular expression) is
// on screen; its X id, or empty.
QString WaitForWindow(const QString& title) {
  QProcess search;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"DISPLAY"_s, Display().name());
  search.setProcessEnvironment(environment);
  search.start(u"xdotool"_s, {u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, title});
  if (!search.waitForFinished(30000)) search.kill();
  return QString::fromLatin1(search.readAllStandardOutput().split('\n').value(0));
}

void Xdotool(const QStringList& arguments) {
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"DISPLAY"_s, Display().name());
  tool.setProcessEnvironment(environment);
  tool.start(u"xdotool"_s, arguments);
  tool.waitForFinished(10000);
}

// The "Vintrel Home" tab in the lobby window, below the menu bar.
constexpr QPoint kHomeTab(240, 31);

// Lets a started window finish its first paint and settle.
void Settle(int milliseconds) { QThread::msleep(milliseconds); }

// A program started on the virtual display, in folders of its own.
class Started {
 public:
  explicit Started(const QString& program) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.insert(u"DISPLAY"_s, Display().name());
    environment.insert(u"SDL_AUDIODRIVER"_s, u"dummy"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, home_.filePath(u"config"_s));
    environment.insert(u"XDG_DATA_HOME"_s, home_.filePath(u"data"_s));
    environment.insert(u"XDG_RUNTIME_DIR"_s, home_.path());  // 0700, as it must be
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(program, {});
    process_.waitForStarted(10000);
  }
  ~Started() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  qint64 pid() const { return process_.processId(); }

 private:
  QTemporaryDir home_;
  QProcess process_;
};

// The client in a program folder of its own: the executable, its modules
// beside it, the shipped tunes and page, and this config.ini.
class ClientFolder {
 public:
  // `shortTunes`: a Music folder of its own whose tunes are one short note.
  explicit ClientFolder(const QByteArray& config, bool shortTunes = false) {
    const QDir build(QStringLiteral(VINTREL_PROGRAM_DIR));
    for (const QString& file :
         {u"vintrel"_s, QStringLiteral(VINTREL_WEBENGINE_MODULE), QStringLiteral(VINTREL_AUDIO_MODULE)}) {
      QFile::copy(build.filePath(file), dir_.filePath(file));
    }
    for (const QString& shared : {u"Music"_s, u"home"_s}) {
      if (shared == u"Music" && shortTunes) {
        writeShortTunes();
        continue;
      }
      QFile::link(build.filePath(shared), dir_.filePath(shared));
    }
    QFile file(dir_.filePath(u"config.ini"_s));
    if (file.open(QIODevice::WriteOnly)) file.write(config);
  }
  QString client() const { return dir_.filePath(u"vintrel"_s); }

 private:
  void writeShortTunes() {
    QDir(dir_.path()).mkdir(u"Music"_s);
    for (const QString& tune : {u"start.mid"_s, u"lobby.mid"_s, u"status.mid"_s})
      WriteShortTrack(dir_.filePath(u"Music/"_s + tune));
  }

  QTemporaryDir dir_;
};

void BM_BareQtWindow(benchmark::State& state) {
  for (auto _ : state) {
    Started bare(QStringLiteral(VINTREL_BARE_WINDOW));
    if (WaitForWindow(u"^Bare Qt window$"_s).isEmpty()) state.SkipWithError("the bare window did not show");
    Settle(500);
    state.counters["resident_MiB"] = ResidentMiB(bare.pid());
  }
}
BENCHMARK(BM_BareQtWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

// At the login window; with music off (arg 0), on (arg 1), and on with a
// tune that has ended by then (arg 2: one note, whose end is told about
// three seconds later; the splash alone stays five).
void BM_LoginWindow(benchmark::State& state) {
  const bool music = state.range(0) != 0;
  for (auto _ : state) {
    LobbyServerProcess server(BuildSettings::kServerPort);
    ClientFolder folder(QByteArray(music ? kMusicOn : kMusicOff) + kSoundOff, state.range(0) == 2);
    Started client(folder.client());
    if (WaitForWindow(u"^Login - Vintrel$"_s).isEmpty()) state.SkipWithError("no login window");
    Settle(music ? 2000 : 500);  // music: the tune has started
    state.counters["resident_MiB"] = ResidentMiB(client.pid());
    state.counters["engine_before_home"] = EngineLibraries(client.pid());
  }
}
BENCHMARK(BM_LoginWindow)->ArgName("music")->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

// Logged in by itself; then the home tab is shown, which loads the engine.
void BM_HomeTab(benchmark::State& state) {
  for (auto _ : state) {
    LobbyServerProcess server(BuildSettings::kServerPort);
    RawPlayer setup(server.port());
    if (!server.started() || !setup.createAccount(u"resident"_s, u"pw"_s)) state.SkipWithError("no server");
    ClientFolder folder(QByteArray(kMusicOff) + kSoundOff +
                        "[Remember]\r\nRemember=1\r\nName=resident\r\nPassword=pw\r\nAutoLogin=1\r\n");
    Started client(folder.client());
    // Logged in, the lobby greets the player with a box; it goes first.
    const QString lobby = WaitForWindow(u"Main Lobby"_s);
    const QString welcome = WaitForWindow(u"^Vintrel Lobby$"_s);
    if (lobby.isEmpty() || welcome.isEmpty()) state.SkipWithError("no lobby window");
    Xdotool({u"windowfocus"_s, u"--sync"_s, welcome, u"key"_s, u"Return"_s});
    Settle(500);
    state.counters["lobby_MiB"] = ResidentMiB(client.pid());
    state.counters["engine_before_home"] = EngineLibraries(client.pid());
    Xdotool({u"mousemove"_s, u"--window"_s, lobby, u"%1"_s.arg(kHomeTab.x()), u"%1"_s.arg(kHomeTab.y()), u"click"_s,
             u"1"_s});
    waitUntil([&] { return EngineLibraries(client.pid()) > 0 && DescendantsMiB(client.pid()) > 0; }, 20000);
    Settle(3000);  // the engine starts its helpers and renders the page
    state.counters["home_MiB"] = ResidentMiB(client.pid());
    state.counters["home_helpers_MiB"] = DescendantsMiB(client.pid());
  }
}
BENCHMARK(BM_HomeTab)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (Display().name().isEmpty()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
