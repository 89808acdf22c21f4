/*
 * Turns successive player lists into chat notices of who came and went. listReplaced records each
 * list in known_ and either tells at once or sets the alarm, and tell compares the newest list
 * with told_, the one last reported. A player who joins and leaves between two tellings therefore
 * gets no line. A login clears known_, which makes the next list a silent starting point.
 */
#include "features/PresenceLines.h"

#include "features/NoticeLines.h"
#include "lobby/LobbyEvents.h"
#include "platform/Alarm.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

#include <QSet>

#include <utility>

namespace features {

namespace {

QStringList missingFrom(const QStringList& names, const QStringList& others) {
  const QSet<QString> present(others.begin(), others.end());
  QStringList missing;
  for (const QString& name : names)
    if (!present.contains(name)) missing.append(name);
  return missing;
}

}  // namespace

PresenceChange ComparePlayers(const QStringList& before, const QStringList& now) {
  return {missingFrom(now, before), missingFrom(before, now)};
}

QStringList PresenceReport(const PresenceChange& change) {
  const qsizetype joined = change.joined.size(), left = change.left.size();
  // Four joined and two left make 6, so one line says "4 players joined, 2 left"; five changes
  // still get a line each.
  if (joined + left > kMostNamed) {
    const QString players = (joined > 0 ? joined : left) == 1 ? QStringLiteral("player") : QStringLiteral("players");
    if (left == 0) return {QStringLiteral("%1 %2 joined").arg(joined).arg(players)};
    if (joined == 0) return {QStringLiteral("%1 %2 left").arg(left).arg(players)};
    return {QStringLiteral("%1 %2 joined, %3 left").arg(joined).arg(players).arg(left)};
  }
  QStringList lines;
  for (const QString& name : change.joined) lines.append(name + QStringLiteral(" has joined the lobby."));
  for (const QString& name : change.left) lines.append(name + QStringLiteral(" has left the lobby."));
  return lines;
}

PresenceLines::PresenceLines(lobby::LobbyEvents& events) : alarm_(NewAlarm()) {
  connect(&events, &lobby::LobbyEvents::LoginConfirmed, this, &PresenceLines::loggedIn);
  connect(&events, &lobby::LobbyEvents::PlayerListReplaced, this, &PresenceLines::listReplaced);
}

PresenceLines::~PresenceLines() { alarm_->Cancel(); }

void PresenceLines::loggedIn() {
  // tell dereferences known_, so a held alarm must not fire after the reset below.
  alarm_->Cancel();
  known_.reset();
  toldAt_.reset();
}

// The list is followed with the preference off too, so turning it on
// reports the next change, not everyone online.
void PresenceLines::listReplaced(const QStringList& names) {
  const bool first = !known_;
  known_ = names;
  if (first || !Preferences::Read(Preferences::Flag::ShowPresence)) {
    alarm_->Cancel();
    told_ = names;
    return;
  }
  const std::uint32_t now = Platform::installed().ticks->Now();
  // Unsigned subtraction gives the right elapsed time even when the counter wrapped between the
  // two readings.
  if (!toldAt_ || now - *toldAt_ >= kQuietMs) return tell();
  // A list 300 ms after the last notice waits 700 ms; another at 600 ms asks for 400, the same end
  // time.
  alarm_->Set(int(kQuietMs - (now - *toldAt_)), [this] { tell(); });
}

void PresenceLines::tell() {
  const QStringList lines = PresenceReport(ComparePlayers(told_, *known_));
  told_ = *known_;
  // Changes that cancelled out leave toldAt_ alone, so they do not delay the next notice.
  if (lines.isEmpty()) return;
  toldAt_ = Platform::installed().ticks->Now();
  for (const QString& line : lines) AddNotice(line);
}

}  // namespace features
