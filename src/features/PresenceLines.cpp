#include "features/PresenceLines.h"

#include "features/NoticeLines.h"
#include "lobby/LobbyEvents.h"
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

PresenceLines::PresenceLines(lobby::LobbyEvents& events) {
  connect(&events, &lobby::LobbyEvents::LoginConfirmed, this, [this] { known_.reset(); });
  connect(&events, &lobby::LobbyEvents::PlayerListReplaced, this, &PresenceLines::listReplaced);
}

// The list is followed with the preference off too, so turning it on
// reports the next change, not everyone online.
void PresenceLines::listReplaced(const QStringList& names) {
  const std::optional<QStringList> before = std::exchange(known_, names);
  if (!before || !Preferences::Read(Preferences::Flag::ShowPresence)) return;
  const PresenceChange change = ComparePlayers(*before, names);
  for (const QString& name : change.joined) AddNotice(name + QStringLiteral(" has joined the lobby."));
  for (const QString& name : change.left) AddNotice(name + QStringLiteral(" has left the lobby."));
}

}  // namespace features
