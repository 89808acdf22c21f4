#pragma once

#include "ChatLogProbe.h"
#include "support/WaitUntil.h"
#include "ui/frmMain.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <optional>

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

// Sends `lines` (`count` chat lines) through `peer`, then a marker, and
// times them from the first byte until the lobby has handled the marker:
// the seconds, or nothing when the log did not take them all within two
// minutes.
template <class Peer>
std::optional<double> TimedFlood(Peer& peer, ui::frmMain& lobby, const QByteArray& lines, int count) {
  using namespace Qt::StringLiterals;
  const QByteArray marker = TitleMarker("Flood over");
  QElapsedTimer timer;
  timer.start();
  peer.send(lines);
  peer.send(marker);
  const bool handled = waitUntil([&] { return lobby.windowTitle().startsWith(u"Flood over"_s); }, 120000);
  const double seconds = double(timer.nsecsElapsed()) / 1e9;
  if (!handled || LineCountOf(*lobby.txtChat) != count + 1) return std::nullopt;
  return seconds;
}
