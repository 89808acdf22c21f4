#pragma once

#include "LobbyFixture.h"

#include <QByteArray>
#include <QList>

// A message's fields, the keyword first.
inline QList<QByteArray> fieldsOf(const QByteArray& message) {
  QList<QByteArray> fields = message.chopped(1).split('\0');
  if (!fields.isEmpty() && fields.last().isEmpty()) fields.removeLast();
  return fields;
}

// What a session that takes the history is replayed: the lines with their
// fields, up to the end of the replay.
struct Replay {
  QList<QList<QByteArray>> lines;  // room, id, time, line, colour
  QList<QByteArray> end;           // room, last id

  QList<qint64> ids() const {
    QList<qint64> out;
    for (const auto& l : lines) out.append(l[2].toLongLong());
    return out;
  }
  QList<QByteArray> texts() const {
    QList<QByteArray> out;
    for (const auto& l : lines) out.append(l[4] + "/" + l[5]);
    return out;
  }
};

inline Replay readReplay(TestClient& client) {
  Replay replay;
  for (;;) {
    const QByteArray m = client.next();
    if (m.isEmpty()) {
      ADD_FAILURE() << "no historyend";
      return replay;
    }
    QList<QByteArray> f = fieldsOf(m);
    if (f[0] == "historyend") {
      replay.end = f;
      return replay;
    }
    EXPECT_EQ(f[0], "historymsg");
    replay.lines.append(f);
  }
}

