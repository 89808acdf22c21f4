#pragma once

#include <QRect>
#include <QString>

#include <optional>

// The user's own choices for how the lobby behaves, in the per-user settings
// store beside "ask before closing", group "Preferences". Never cached: every
// read goes to the store, so a change from the Preferences window holds at once.
namespace Preferences {

enum class Flag { EnterSends, RecallAndComplete, ShowTimes, ShowPresence, Reconnect, Notify, SecureConnection };

// Stored "1" is on and "0" off; anything else, or nothing, is the default.
bool Read(Flag flag);
void Write(Flag flag, bool on);

// How many chat lines the log keeps; 0 keeps every line. A stored value that
// is not a whole number from 0 up reads as 0.
int ScrollbackLines();
void SetScrollbackLines(int lines);

// The SHA-256 fingerprint of the lobby server's certificate the user
// trusts, "AB:CD:..." (a user may write it in hex with or without colons);
// empty when none is.
QString ServerCertificate();
void SetServerCertificate(const QString& fingerprint);

// The lobby's last size and place on the screen, frame excluded; none until
// it was first stored.
std::optional<QRect> LobbyGeometry();
void SetLobbyGeometry(const QRect& geometry);

}  // namespace Preferences
