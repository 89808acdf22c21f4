#pragma once

#include <QString>

// A file of the Music folder we ship, read from the source tree (the build
// passes its folder as VINTREL_MUSIC_SOURCE).
inline QString ShippedMusic(const QString& name) { return QString::fromUtf8(VINTREL_MUSIC_SOURCE "/") + name; }
