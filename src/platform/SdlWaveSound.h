#pragma once

#include "platform/MediaControl.h"

#include <memory>

class SdlAudio;
struct Mix_Chunk;

// Wave sound effects on one SDL_mixer channel: a new sound halts the one
// playing, the empty path only stops, and a file that cannot be loaded plays
// nothing.
class SdlWaveSound final : public WaveSound {
 public:
  explicit SdlWaveSound(std::shared_ptr<SdlAudio> audio);
  ~SdlWaveSound() override;

  void Play(const QString& path) override;
  // Whether a sound is sounding now.
  bool Playing() const;

 private:
  void stop();

  std::shared_ptr<SdlAudio> audio_;
  Mix_Chunk* chunk_ = nullptr;
};
