#pragma once

#include <QString>

namespace lobbyd {

// What a staff member does in the lobby, from the command line, against
// the running lobby on the database `target`: through its store, and told
// to every server of it through its bus. The operator acts as "Operator",
// above every staff level, and logs what it did as the staff commands do.
// Each says what it did in `done` (--who: the list), or why not in `error`.
struct LobbyCommand {
  enum class Kind { Who, Kick, Ban, Announce };
  Kind kind = Kind::Who;
  QString name;  // kick, ban
  QString text;  // kick's reason, the announcement
};

inline constexpr char16_t kOperatorName[] = u"Operator";

bool RunLobbyCommand(const QString& target, const LobbyCommand& command, QString* done, QString* error);

}  // namespace lobbyd
