#pragma once

#include "app/Program.h"
#include "data/ModINI.h"
#include "ui/Windows.h"

#include <QString>

#include <memory>

// Writes one key of the program's config.ini, as the lobby's Apply would.
inline void SetConfig(const QString& section, const QString& key, const QString& value) {
  ModINI::WriteINI(section, key, value, ModINI::ConfigFile());
}

// Creates the lobby window before the devices are put in, so that its load
// step is over and PlayMusic's step 6 finds it: the devices then see only
// what the test itself asks for.
template <class Media, class Wave>
void CreateLobbyThenInstall(std::unique_ptr<Media> media, std::unique_ptr<Wave> wave) {
  Program::Instance().windows().frmMain();
  Program::Instance().platform().media = std::move(media);
  Program::Instance().platform().wave = std::move(wave);
}
