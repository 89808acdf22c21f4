/*
 * Runs the lobby's logic against an in-memory socket and turns the outcome into values a test can
 * compare. The constructor wires the socket in, the take methods empty what was recorded so far,
 * and observable() reads the whole state without emptying it.
 */
#include "support/RecordedLobby.h"

#include "net/modClientTCP.h"

#include <utility>

using namespace Qt::StringLiterals;

RecordedLobbyTest::RecordedLobbyTest() {
  app.platform().newSocket = [this] {
    auto memory = std::make_unique<MemorySocket>();
    memory->state = Socket::kConnected;
    socket = memory.get();
    return memory;
  };
  // The factory must be in place before this call: `socket` is set only when the factory runs, and
  // receive() and takeSent() use it unchecked.
  modClientTCP::Connection();
}

QByteArray RecordedLobbyTest::takeSent() { return std::exchange(socket->sent, {}); }

QStringList RecordedLobbyTest::takeLineTexts() {
  QStringList texts;
  for (const RecordingViews::ChatLine& line : std::exchange(app.views.addedLines, {})) texts.append(line.text);
  return texts;
}

QStringList RecordedLobbyTest::observable() {
  const RecordingViews& seen = app.views;
  QStringList lines = {
      u"caption " + seen.caption,
      u"chat " + seen.chatText,
      u"players " + seen.players.join(u'|'),
      u"rooms " + seen.rooms.join(u'|'),
      u"status " + seen.statusText,
      u"games " + seen.games.join(u'|'),
      u"profiles " + QString::number(seen.profiles.size()),
      u"server " + app.tcp.ServerName + u' ' + QString::number(app.tcp.MaxRooms) + u' ' +
          QString::number(app.tcp.MaxInfoExtra),
      u"in game " + QString::number(app.tcp.InGame),
      u"players max " + QString::number(app.types.Players.MaxPlayers()) + u" local " +
          QString::number(app.types.LocalPlayerIndex),
      u"title " + app.platform().dialogs->ApplicationTitle(),
      u"boxes " + QString::number(app.dialogs->boxes.size()),
      u"sent " + QString::fromLatin1(socket->sent.toHex()),
  };
  for (lobby::Window window : seen.created)
    lines << (seen.shown(window) ? u"shown "_s : u"hidden "_s) + QString::number(int(window));
  // Iterating a QSet has no fixed order, so without sorting two equal states could give different
  // lists.
  lines.sort();
  return lines;
}

FakeTicks* RecordedLobbyTest::useFakeTicks() {
  auto fake = std::make_unique<FakeTicks>();
  // Taken before the move, since the platform then owns the object; the pointer is good until the
  // ticks are replaced again.
  FakeTicks* ticks = fake.get();
  app.platform().ticks = std::move(fake);
  return ticks;
}
