#pragma once

#include "platform/MediaControl.h"

#include <QStringList>

#include <functional>
#include <memory>

// The real music and sound effects, made together: they share one device.
struct AudioParts {
  std::unique_ptr<MediaControl> media;
  std::unique_ptr<WaveSound> wave;
};
using AudioMaker = std::function<AudioParts()>;

// The sound library, its MIDI synthesizer and the SoundFont weigh several
// megabytes before a note plays, and with music and sound off they never
// play. So the real parts are made only when a command first needs a device:
// a close or a stop before that has nothing to act on and is skipped.
class DeferredAudio {
 public:
  explicit DeferredAudio(AudioMaker make) : make_(std::move(make)) {}
  bool Made() const { return parts_.media != nullptr; }
  MediaControl& Media();
  WaveSound& Wave();

 private:
  void make();
  AudioMaker make_;
  AudioParts parts_;
};

class DeferredMediaControl final : public MediaControl {
 public:
  explicit DeferredMediaControl(std::shared_ptr<DeferredAudio> audio) : audio_(std::move(audio)) {}

 protected:
  void execute(const QString& command, QObject* notify) override;

 private:
  std::shared_ptr<DeferredAudio> audio_;
};

class DeferredWaveSound final : public WaveSound {
 public:
  explicit DeferredWaveSound(std::shared_ptr<DeferredAudio> audio) : audio_(std::move(audio)) {}
  void Play(const QString& path) override;

 private:
  std::shared_ptr<DeferredAudio> audio_;
};

// The music and the effects on a maker: both made by its first real use.
std::pair<std::unique_ptr<MediaControl>, std::unique_ptr<WaveSound>> DeferredAudioParts(AudioMaker make);

// The real parts live in a module of their own (vintrel-audio), which exports
// this function: it fills `parts` with a media control that sends
// `trackEnded` events and a wave player on one device. The event type comes
// from the program, since the module's own copy of MediaNotifyEvent::Kind()
// would register another.
struct AudioModuleParts {
  MediaControl* media;
  WaveSound* wave;
};
using AudioEntry = void (*)(int trackEnded, AudioModuleParts* parts);
inline constexpr char kAudioEntry[] = "vintrelNewAudio";

// The parts from the first of `modules` (file paths) that loads; when none
// does, no parts (the deferral then stays silent) and one warning.
AudioMaker AudioFromModule(QStringList modules);
