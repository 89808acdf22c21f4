/*
 * Turns the lobby's joins and leaves into chat log notices. Changes gather in two hashes that hold
 * the net difference since the last telling, so a name is in at most one of them. changed() then
 * tells them at once or sets the alarm for the rest of the quiet second, and tell() empties both
 * hashes. A login starts all of this afresh.
 */
#include "features/PresenceLines.h"

#include "features/NoticeLines.h"
#include "lobby/LobbyEvents.h"
#include "platform/Alarm.h"
#include "platform/Preferences.h"
#include "platform/Ticks.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace features {

namespace {

// The set keeps this linear in both lists; order and duplicates of `names` survive.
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
  if (joined + left > kMostNamed) {
    // The noun agrees with the number printed before it: 1 in and 5 out gives "1 player joined, 5
    // left".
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

namespace {

// A QHash has no order of its own; the arrival numbers differ, so names never decide the sort.
QStringList inArrivalOrder(const QHash<QString, std::uint64_t>& names) {
  QList<std::pair<std::uint64_t, QString>> ordered;
  ordered.reserve(names.size());
  for (auto it = names.cbegin(); it != names.cend(); ++it) ordered.append({it.value(), it.key()});
  std::sort(ordered.begin(), ordered.end());
  QStringList out;
  out.reserve(ordered.size());
  for (const auto& entry : std::as_const(ordered)) out.append(entry.second);
  return out;
}

}  // namespace

PresenceLines::PresenceLines(lobby::LobbyEvents& events, Ticks& ticks, std::unique_ptr<Alarm> alarm)
    : ticks_(ticks), alarm_(std::move(alarm)) {
  connect(&events, &lobby::LobbyEvents::LoginConfirmed, this, &PresenceLines::loggedIn);
  connect(&events, &lobby::LobbyEvents::PlayersCameAndWent, this, &PresenceLines::cameAndWent);
}

// The alarm's callback holds `this`, so it must not outlive the object.
PresenceLines::~PresenceLines() { alarm_->Cancel(); }

void PresenceLines::loggedIn() {
  alarm_->Cancel();
  listSeen_ = false;
  joined_.clear();
  left_.clear();
  // With no last telling, the first change after a login is told without a wait.
  toldAt_.reset();
}

// The list is followed with the preference off too, so turning it on
// reports the next change, not everyone online.
void PresenceLines::cameAndWent(const QStringList& joined, const QStringList& left, bool wholeList) {
  if (!listSeen_) {
    listSeen_ = wholeList;
    return;
  }
  // Off, changed() forgets what came: nothing is worth keeping meanwhile.
  if (!Preferences::Read(Preferences::Flag::ShowPresence)) return changed();
  // A leave cancels an untold join, and the reverse below: someone in and out within the second is
  // not mentioned.
  for (const QString& name : left)
    if (!joined_.remove(name)) left_.insert(name, arrivals_++);
  for (const QString& name : joined)
    if (!left_.remove(name)) joined_.insert(name, arrivals_++);
  changed();
}

void PresenceLines::changed() {
  if (!Preferences::Read(Preferences::Flag::ShowPresence)) {
    alarm_->Cancel();
    joined_.clear();
    left_.clear();
    return;
  }
  if (joined_.isEmpty() && left_.isEmpty()) return;
  const std::uint32_t now = ticks_.Now();
  // Unsigned subtraction stays right when the tick count wraps. Told 300 ms ago, the alarm gets
  // 700.
  if (!toldAt_ || now - *toldAt_ >= kQuietMs) return tell();
  alarm_->Set(int(kQuietMs - (now - *toldAt_)), [this] { tell(); });
}

void PresenceLines::tell() {
  const QStringList lines = PresenceReport({inArrivalOrder(joined_), inArrivalOrder(left_)});
  joined_.clear();
  left_.clear();
  // An alarm can find nothing left once changes have cancelled out; the quiet second then does not
  // start again.
  if (lines.isEmpty()) return;
  toldAt_ = ticks_.Now();
  for (const QString& line : lines) AddNotice(line);
}

}  // namespace features
