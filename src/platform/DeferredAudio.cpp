/*
 * Holds back the making of the audio parts until a command needs them. The two wrappers share one
 * DeferredAudio, so whichever is used first makes both parts, and later calls go straight through
 * to them.
 */
#include "platform/DeferredAudio.h"

#include <QLibrary>

MediaControl& DeferredAudio::Media() {
  make();
  return *parts_.media;
}

WaveSound& DeferredAudio::Wave() {
  make();
  return *parts_.wave;
}

void DeferredAudio::make() {
  if (Made()) return;
  parts_ = make_();
  // A part the maker could not give is replaced by a silent one, so Media() and Wave() can
  // dereference without a test and Made() turns true: a failed maker is not run again.
  if (!parts_.media) parts_.media = std::make_unique<SilentMediaControl>();
  if (!parts_.wave) parts_.wave = std::make_unique<SilentWaveSound>();
}

void DeferredMediaControl::execute(const QString& command, QObject* notify) {
  if (!audio_->Made() && command == u"close all") return;
  audio_->Media().SendCommand(command, notify);
}

void DeferredWaveSound::Play(const QString& path) {
  if (!audio_->Made() && path.isEmpty()) return;
  audio_->Wave().Play(path);
}

std::pair<std::unique_ptr<MediaControl>, std::unique_ptr<WaveSound>> DeferredAudioParts(AudioMaker make) {
  const auto audio = std::make_shared<DeferredAudio>(std::move(make));
  return {std::make_unique<DeferredMediaControl>(audio), std::make_unique<DeferredWaveSound>(audio)};
}

AudioMaker AudioFromModule(QStringList modules) {
  return [modules = std::move(modules)] {
    QStringList errors;
    for (const QString& path : modules) {
      // A QLibrary never unloads on destruction: the module stays for the
      // parts it made.
      QLibrary module(path);
      if (const auto entry = reinterpret_cast<AudioEntry>(module.resolve(kAudioEntry))) {
        AudioModuleParts made{};
        entry(MediaNotifyEvent::Kind(), &made);
        // The entry hands over bare pointers; from here on the unique_ptrs own them.
        return AudioParts{std::unique_ptr<MediaControl>(made.media), std::unique_ptr<WaveSound>(made.wave)};
      }
      errors << module.errorString();
    }
    qWarning("Vintrel: no audio module (%s); music and sound effects stay silent.", qUtf8Printable(errors.join(u"; ")));
    return AudioParts{};
  };
}
