#include "platform/SdlWaveSound.h"

#include "platform/SdlAudio.h"

#include <QFile>

#include <SDL_mixer.h>

namespace {
// The music has a stream of its own; the effects take mixer channel 0.
constexpr int kChannel = 0;
}  // namespace

SdlWaveSound::SdlWaveSound(std::shared_ptr<SdlAudio> audio) : audio_(std::move(audio)) {}

SdlWaveSound::~SdlWaveSound() { stop(); }

void SdlWaveSound::Play(const QString& path) {
  stop();
  // Stopping needs no device; playing opens it on first use.
  if (path.isEmpty() || !SdlAudio::Loadable(path) || !audio_->Open()) return;
  SDL_RWops* file = SDL_RWFromFile(QFile::encodeName(path).constData(), "rb");
  if (!file) return;
  chunk_ = Mix_LoadWAV_RW(file, 1);
  if (chunk_ && Mix_PlayChannel(kChannel, chunk_, 0) < 0) stop();
}

bool SdlWaveSound::Playing() const { return chunk_ && Mix_Playing(kChannel) != 0; }

void SdlWaveSound::stop() {
  if (!chunk_) return;
  Mix_HaltChannel(kChannel);
  Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
}
