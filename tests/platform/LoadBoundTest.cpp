// The music and the sound effects load a file whole, on the UI thread: only
// an ordinary file of a sane size is loaded.
#include "platform/SdlAudio.h"
#include "platform/SdlMediaControl.h"
#include "platform/SdlWaveSound.h"
#include "platform/ShippedMusic.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

enum class Kind { Shipped, PaddedPastTheBound, Pipe };

struct LoadCase {
  const char* what;
  Kind kind;
  bool plays;
};

const LoadCase kCases[] = {
    {"the shipped file", Kind::Shipped, true},
    {"the same file padded past the bound", Kind::PaddedPastTheBound, false},
    {"a pipe of that name", Kind::Pipe, false},
};

// The shipped file, or a copy of it made huge (sparse, so no disk is spent),
// or a pipe nobody writes to.
QString make(const QTemporaryDir& dir, const QString& shipped, Kind kind) {
  if (kind == Kind::Shipped) return ShippedMusic(shipped);
  const QString path = dir.filePath(shipped);
  if (kind == Kind::Pipe) {
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
  }
  EXPECT_TRUE(QFile::copy(ShippedMusic(shipped), path));
  QFile file(path);
  EXPECT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
  EXPECT_TRUE(file.resize(SdlAudio::kMaxFileBytes + 1));
  return path;
}

TEST(LoadBound, MusicOpensOnlyAnOrdinaryFileOfASaneSize) {
  for (const LoadCase& c : kCases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    SdlMediaControl media(std::make_shared<SdlAudio>());
    QObject window;
    media.SendCommand(u"open \""_s + make(dir, u"lobby.mid"_s, c.kind) + u"\" type sequencer alias background"_s);
    media.SendCommand(u"play background notify"_s, &window);
    EXPECT_EQ(media.Playing(), c.plays);
  }
}

TEST(LoadBound, SoundsPlayOnlyAnOrdinaryFileOfASaneSize) {
  for (const LoadCase& c : kCases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    SdlWaveSound wave(std::make_shared<SdlAudio>());
    wave.Play(make(dir, u"join.wav"_s, c.kind));
    EXPECT_EQ(wave.Playing(), c.plays);
  }
}

}  // namespace
