#include "platform/SdlMediaControl.h"

#include "platform/HeapReturn.h"
#include "platform/SdlAudio.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>

#include <SDL_mixer.h>

#include <optional>

namespace {

// SDL_mixer's end-of-track hook carries no context; at most one media
// control is hooked at a time.
std::atomic<SdlMediaControl*> hookOwner{nullptr};

// The path of an open command, when the command is one.
std::optional<QString> openPath(const QString& command) {
  const QString head = QStringLiteral("open \"");
  const QString tail = QStringLiteral("\" type sequencer alias background");
  if (command.size() < head.size() + tail.size() || !command.startsWith(head) || !command.endsWith(tail)) return {};
  QString path = command.mid(head.size(), command.size() - head.size() - tail.size());
  if (path.contains(u'"')) return {};
  return path;
}

// FluidSynth takes any file at load time and only fails once it plays; the
// sequencer opens Standard MIDI Files alone.
bool isStandardMidiFile(SDL_RWops* file) {
  char head[4] = {};
  const bool midi = SDL_RWread(file, head, 1, sizeof head) == sizeof head && QByteArrayView(head, 4) == "MThd";
  SDL_RWseek(file, 0, RW_SEEK_SET);
  return midi;
}

}  // namespace

SdlMediaControl::SdlMediaControl(std::shared_ptr<SdlAudio> audio, QEvent::Type trackEnded)
    : audio_(std::move(audio)), trackEnded_(trackEnded) {}

SdlMediaControl::~SdlMediaControl() {
  if (hooked_) {
    // Once this returns no end report is running or can start.
    Mix_HookMusicFinished(nullptr);
    hookOwner = nullptr;
  }
  closeAll();
}

bool SdlMediaControl::Playing() const { return music_ && started_ && Mix_PlayingMusic() != 0; }

void SdlMediaControl::execute(const QString& command, QObject* notify) {
  if (command == u"close all") {
    closeAll();
  } else if (command == u"play background notify") {
    play(notify);
  } else if (const auto path = openPath(command)) {
    open(*path);
  }
}

void SdlMediaControl::closeAll() {
  playing_ = 0;
  notify_.clear();
  started_ = false;
  taken_ = false;
  if (!music_) return;
  Mix_HaltMusic();
  Mix_FreeMusic(music_);
  music_ = nullptr;
}

void SdlMediaControl::open(const QString& path) {
  // The alias stays taken until "close all", even by a track that has ended.
  if (taken_ || !audio_->Open()) return;
  if (!hooked_) {
    hookOwner = this;
    Mix_HookMusicFinished(&SdlMediaControl::onFinished);
    hooked_ = true;
  }
  if (!SdlAudio::Loadable(path)) return;
  SDL_RWops* file = SDL_RWFromFile(QFile::encodeName(path).constData(), "rb");
  if (!file) return;
  if (!isStandardMidiFile(file)) {
    SDL_RWclose(file);
    return;
  }
  music_ = Mix_LoadMUSType_RW(file, MUS_MID, 1);
  taken_ = music_ != nullptr;
}

void SdlMediaControl::play(QObject* notify) {
  if (!music_) return;
  notify_ = notify;
  if (started_) return;
  started_ = true;
  playing_ = ++plays_;
  if (Mix_PlayMusic(music_, 0) != 0) playing_ = 0;
}

void SdlMediaControl::onFinished() {
  if (SdlMediaControl* self = hookOwner.load()) self->finishedOnAudioThread();
}

// Runs on SDL's audio thread (or inside Mix_HaltMusic): only queue the report.
void SdlMediaControl::finishedOnAudioThread() {
  const std::uint64_t play = playing_.load();
  if (play == 0) return;
  QMetaObject::invokeMethod(
      &relay_, [this, play] { deliverEnd(play); }, Qt::QueuedConnection);
}

void SdlMediaControl::deliverEnd(std::uint64_t play) {
  if (playing_ != play) return;
  playing_ = 0;
  // A track plays once, so its synthesizer and SoundFont, some twenty
  // megabytes, go as soon as it has ended, before the window hears of it
  // (which may open the next track).
  Mix_FreeMusic(music_);
  music_ = nullptr;
  ReturnFreedHeap();
  if (!notify_) return;
  QEvent notice(trackEnded_);
  QCoreApplication::sendEvent(notify_, &notice);
}
