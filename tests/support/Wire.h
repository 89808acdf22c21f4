#pragma once

#include "core/BuildSettings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Lobby messages, in either direction, as tests and benchmarks write them:
// independently of the program's own framing.
namespace Wire {

// Each field followed by the byte 0, then the byte 0xED.
inline QByteArray Message(const QList<QByteArrayView>& keywordAndFields) {
  QByteArray bytes;
  for (QByteArrayView field : keywordAndFields) {
    bytes += field;
    bytes += '\0';
  }
  return bytes + '\xED';
}

inline const QByteArray kOnlineList = Message({"ONLINELIST"});

// Name, password, version 1 0 0, the four identification texts.
inline QByteArray Login(const QByteArray& name, const QByteArray& password) {
  return Message({"logination", name, password, "1", "0", "0", BuildSettings::kClientId1, BuildSettings::kClientId2,
                  BuildSettings::kClientId3, BuildSettings::kClientId4});
}

}  // namespace Wire
