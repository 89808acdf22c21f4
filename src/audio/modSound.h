#pragma once

#include "audio/SoundState.h"

#include <QString>

// Background music (MIDI through the media control commands) and sound
// effects (wave files), both from the Music folder of the program folder.
// The Music and Sound switches of config.ini are read anew at every call.
namespace modSound {

State& state();
const QString& CurrentMusic();

void PlayMusic(const QString& name);
void StopMusic();
void PlaySoundFile(const QString& name);
void StopSound();

}  // namespace modSound
