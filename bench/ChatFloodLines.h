#pragma once

#include <QByteArray>

// What the chat flood benchmarks send the client: coloured lines from many
// players, and a maxinfo whose lobby name marks their end (the lobby's title
// shows it once everything before it has been handled).
inline QByteArray ChatLines(int first, int count) {
  using namespace Qt::StringLiterals;
  QByteArray bytes;
  for (int i = first; i < first + count; ++i)
    bytes += "saymsg\0player"_ba + QByteArray::number(i % 97) + ": a line of chat number " + QByteArray::number(i) +
             ", about as long as most\0"_ba + QByteArray::number(i % 16) + "\0\xED"_ba;
  return bytes;
}

inline QByteArray TitleMarker(const QByteArray& lobbyName) {
  using namespace Qt::StringLiterals;
  return "maxinfo\0"_ba + lobbyName +
         "\0"
         "10\0"
         "1\0"
         "0\0\xED"_ba;
}
