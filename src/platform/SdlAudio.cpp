#include "platform/SdlAudio.h"

#include "platform/AlsaMessages.h"

#include <QFileInfo>
#include <QtGlobal>

#include <SDL.h>
#include <SDL_mixer.h>

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kFramesPerBuffer = 2048;
}  // namespace

bool SdlAudio::Open() {
  if (state_ != State::Untried) return IsOpen();
  state_ = State::Failed;
  // SDL's audio start brings up its event subsystem, which would otherwise
  // take SIGINT and SIGTERM away from the program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  RouteAlsaMessagesToLog();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return reportSilence();
  sdlStarted_ = true;
  // MIDI goes through FluidSynth with the SoundFont SDL_mixer finds by
  // default; without one, a MIDI file simply fails to open.
  Mix_Init(MIX_INIT_MID);
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kFramesPerBuffer) != 0) return reportSilence();
  state_ = State::Open;
  return true;
}

// One line instead of the sound library's probe messages.
bool SdlAudio::reportSilence() {
  qWarning("Vintrel: no sound device could be opened (%s); music and sound effects stay silent.", SDL_GetError());
  return false;
}

SdlAudio::~SdlAudio() {
  if (state_ == State::Open) Mix_CloseAudio();
  if (sdlStarted_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlAudio::Loadable(const QString& path) {
  const QFileInfo file(path);
  return file.isFile() && file.size() <= kMaxFileBytes;
}
