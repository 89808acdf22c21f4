// The entry of the audio module (vintrel-audio): the program loads it at the
// first tune or effect it opens (see DeferredAudio).
#include "platform/DeferredAudio.h"
#include "platform/SdlAudio.h"
#include "platform/SdlMediaControl.h"
#include "platform/SdlWaveSound.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT void vintrelNewAudio(int trackEnded, AudioModuleParts* parts) {
  static_assert(std::is_same_v<decltype(&vintrelNewAudio), AudioEntry>);
  const auto audio = std::make_shared<SdlAudio>();
  parts->media = new SdlMediaControl(audio, static_cast<QEvent::Type>(trackEnded));
  parts->wave = new SdlWaveSound(audio);
}
