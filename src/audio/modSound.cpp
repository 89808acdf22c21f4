#include "audio/modSound.h"

#include "data/ModINI.h"
#include "lobby/LobbyView.h"
#include "platform/Installed.h"
#include "platform/Platform.h"

#include <QDir>

namespace {

bool switchOn(const QString& section, const QString& key) {
  return ModINI::ReadSwitch(section, key, ModINI::ConfigFile());
}

QString musicFile(const QString& name) { return QStringLiteral("Music/") + name; }

// Empty for a name that climbs out of the Music folder ("../"): nothing outside is opened.
QString musicPath(const QString& name) {
  const QString path = ProgramFile(musicFile(name));
  if (!path.startsWith(ProgramFile(QStringLiteral("Music")) + u'/')) return {};
  return QDir::toNativeSeparators(path);
}

MediaControl& media() { return *Platform::Installed().media; }

}  // namespace

namespace modSound {

State& state() { return Installed<State>::Get(); }
const QString& CurrentMusic() { return state().CurrentMusic; }

void PlayMusic(const QString& name) {
  if (!switchOn(QStringLiteral("MUSIC"), QStringLiteral("Music"))) {
    StopMusic();
    return;
  }
  if (name == state().CurrentMusic) return;
  state().CurrentMusic = name;
  media().SendCommand(QStringLiteral("close all"));
  if (const QString path = musicPath(name); !path.isEmpty())
    media().SendCommand(QStringLiteral("open \"") + path + QStringLiteral("\" type sequencer alias background"));
  // May create the lobby window, whose load step plays the lobby tune nested
  // inside this call; the play below then acts on whatever is open by then.
  QObject& notify = lobby::LobbyWindow().MusicNotifyTarget();
  media().SendCommand(QStringLiteral("play background notify"), &notify);
}

void StopMusic() {
  state().CurrentMusic.clear();
  media().SendCommand(QStringLiteral("close all"));
}

void PlaySoundFile(const QString& name) {
  if (!switchOn(QStringLiteral("SOUND"), QStringLiteral("Sound"))) return;
  const QString path = musicPath(name);
  if (path.isEmpty() || !ModINI::FileExists(musicFile(name))) return;
  Platform::Installed().wave->Play(path);
}

void StopSound() { Platform::Installed().wave->Play(QString()); }

}  // namespace modSound
