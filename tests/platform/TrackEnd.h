#pragma once

#include "platform/MediaControl.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

// One short note at `path`: SDL_mixer reports the end about three seconds
// later. The path, or empty when it cannot be written.
inline QString WriteShortTrack(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(
      QByteArray::fromHex("4d546864000000060000000101e0"  // MThd, format 0, one track, 480 per beat
                          "4d54726b0000000f"              // MTrk, 15 bytes
                          "00c000"
                          "00903c64"
                          "30803c00"
                          "00ff2f00"));
  return path;
}
inline QString WriteShortTrack(const QTemporaryDir& dir) {
  return WriteShortTrack(dir.filePath(QStringLiteral("short.mid")));
}

// A window that counts the track-end notices it is sent.
class NoticeCounter final : public QObject {
 public:
  int notices = 0;

 protected:
  bool event(QEvent* e) override {
    if (e->type() != MediaNotifyEvent::Kind()) return QObject::event(e);
    ++notices;
    return true;
  }
};
