#pragma once

#include "core/BuildSettings.h"

#include <QByteArray>
#include <QByteArrayList>

// The bytes of client messages as tests expect them, written out.
namespace Wire {

// Each field followed by the byte 0, then the byte 0xED.
inline QByteArray Message(const QByteArrayList& keywordAndFields) {
  QByteArray bytes;
  for (const QByteArray& field : keywordAndFields) bytes += field + '\0';
  return bytes + '\xED';
}

inline const QByteArray kOnlineList = Message({"ONLINELIST"});

// Name, password, version 1 0 0, the four identification texts.
inline QByteArray Login(const QByteArray& name, const QByteArray& password) {
  return Message({"logination", name, password, "1", "0", "0", BuildSettings::kClientId1, BuildSettings::kClientId2,
                  BuildSettings::kClientId3, BuildSettings::kClientId4});
}

}  // namespace Wire
