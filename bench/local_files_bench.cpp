// Local files the user or a crash may have made huge.
//  - BM_ApplyConfig: the lobby's Apply on a 50 MB config.ini, as ten writes of
//    one key each (the baseline: how Apply used to write) and as one write of
//    all ten keys. Figure: the time of each.
//  - BM_OpenMusic: opening a 1 GB file that starts like a MIDI file as the
//    background music. Figures: its time, and how much the resident memory
//    grew (resident_growth_MiB).

#include "BenchProgram.h"
#include "core/ProfileFile.h"
#include "platform/SdlAudio.h"
#include "platform/SdlMediaControl.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kConfigBytes = 50 * 1024 * 1024;
constexpr qint64 kMusicBytes = qint64(1) << 30;

const QList<ProfileFile::Entry> kApplied = {
    {u"MUSIC"_s, u"Music"_s, u"1"_s},           {u"MUSIC"_s, u"Loop"_s, u"0"_s},
    {u"MUSIC"_s, u"Start"_s, u"a.mid"_s},       {u"MUSIC"_s, u"SendGetData"_s, u"b.mid"_s},
    {u"MUSIC"_s, u"Main"_s, u"c.mid"_s},        {u"SOUND"_s, u"Sound"_s, u"1"_s},
    {u"SOUND"_s, u"JoinLobby"_s, u"jl.wav"_s},  {u"SOUND"_s, u"JoinRoom"_s, u"jr.wav"_s},
    {u"SOUND"_s, u"LeaveLobby"_s, u"ll.wav"_s}, {u"SOUND"_s, u"LeaveRoom"_s, u"lr.wav"_s},
};

QString writeLargeConfig(const QTemporaryDir& dir) {
  const QString path = dir.filePath(u"config.ini"_s);
  QByteArray bytes = "[MUSIC]\r\nMusic=0\r\n[SOUND]\r\nSound=0\r\n[History]\r\n";
  bytes.reserve(kConfigBytes + 64);
  for (int i = 0; bytes.size() < kConfigBytes; ++i) bytes += "Line" + QByteArray::number(i) + "=a remembered value\r\n";
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
  return path;
}

void BM_ApplyConfig(benchmark::State& state) {
  const bool oneWrite = state.range(0) == 1;
  QTemporaryDir dir;
  const QString path = writeLargeConfig(dir);
  for (auto _ : state) {
    if (oneWrite) {
      benchmark::DoNotOptimize(ProfileFile::Write(kApplied, path).saved);
    } else {
      for (const ProfileFile::Entry& entry : kApplied)
        benchmark::DoNotOptimize(ProfileFile::Write(entry.section, entry.key, entry.value, path).saved);
    }
  }
  state.SetLabel(oneWrite ? "one write of ten keys" : "baseline: ten writes of one key");
}
BENCHMARK(BM_ApplyConfig)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenMusic(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"huge.mid"_s);
  {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::fromHex("4d546864000000060000000101e0"));
    file.resize(kMusicBytes);  // sparse: no disk is spent on it
  }
  double growth = 0;
  for (auto _ : state) {
    SdlMediaControl media(std::make_shared<SdlAudio>());
    const double before = ResidentKiB();
    media.SendCommand(u"open \""_s + path + u"\" type sequencer alias background"_s);
    growth = (ResidentKiB() - before) / 1024.0;
    media.SendCommand(u"close all"_s);
  }
  state.counters["resident_growth_MiB"] = growth;
}
BENCHMARK(BM_OpenMusic)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  return RunWindowBenchmarks(argc, argv);
}
