#pragma once

#include "core/protocol/Keywords.h"
#include "core/protocol/Message.h"

#include <QStringList>
#include <QStringView>

namespace lobbyd {

struct Context;
struct Session;

// A staff command arrives as its own message or typed inside checkcommands;
// both go through RunStaff, which checks the account's level first.
struct StaffCommand {
  protocol::Kind kind;  // its own message
  QStringView word;     // typed, lower case
  int minLevel;
  QStringView usage;
  void (*act)(Context&, Session&, const protocol::Message& message);
  // The typed text after the word, as the own message's fields after its keyword.
  QStringList (*parse)(QStringView rest);
};

const StaffCommand* FindStaffByKind(protocol::Kind kind);
const StaffCommand* FindStaffByWord(QStringView word);
// The typed forms the session's level allows, for /help.
QStringList StaffUsages(int level);

// `args`: the fields after the keyword, sent or typed.
void RunStaff(Context& context, Session& session, const StaffCommand& command, const QStringList& args);

// What the staff commands say, shared with the command line's (whose
// actor is the operator): the target's alert, the lobby's global line, the
// list of who is online.
QString KickedAlert(const QString& by, const QString& reason = {});
QString BannedAlert(const QString& by);
QString GlobalLine(const QString& by, const QString& text);
QString WhoLine(const QStringList& names);

// The level the session holds: a change made through any server has
// reached it already.
bool HasLevel(const Session& session, int minLevel);

inline constexpr int kMonitorLevel = 1;
inline constexpr QStringView kCannotCheckAccess = u"The server cannot check your access now.";

}  // namespace lobbyd
