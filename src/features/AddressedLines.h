#pragma once

#include "features/NotifyLimit.h"
#include "lobby/LobbyEvents.h"

#include <QObject>
#include <QRegularExpression>
#include <QString>

#include <functional>
#include <memory>

class Alarm;
class Ticks;

namespace features {

// Whether a chat line names the player: the name as a whole word, in any case.
bool NamesPlayer(const QString& line, const QString& name);

// The name the local player logged in with: its record once the login
// filled it, else the name the login window sent.
QString LocalPlayerName();

// With the Notify preference, a private message, or a chat line naming the
// player, becomes a notification while the lobby is not the active window;
// how many go out is NotifyLimit's to say. Every chat line passes here,
// floods included: the name's pattern is built once per name, and the
// preference is read only for a line that would notify.
class AddressedLines final : public QObject {
 public:
  using LobbyActive = std::function<bool()>;
  AddressedLines(lobby::LobbyEvents& events, LobbyActive lobbyActive, Ticks& ticks, std::unique_ptr<Alarm> alarm,
                 NotifyLimit::Show show);

  // The user has looked at the lobby: what was counted is seen.
  void Seen() { limit_.Seen(); }

 private:
  void received(lobby::ChatKind kind, const QString& text);
  bool namesPlayer(const QString& text);

  const LobbyActive lobbyActive_;
  NotifyLimit limit_;
  QString name_;
  QRegularExpression word_;
};

}  // namespace features
