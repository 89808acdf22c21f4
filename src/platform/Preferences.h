#pragma once

#include <QRect>
#include <QString>

#include <optional>

// The user's own choices for how the lobby behaves, in the per-user settings
// store beside "ask before closing", group "Preferences". Never cached: every
// read goes to the store, so a change from the Preferences window holds at once.
namespace Preferences {

enum class Flag {
  EnterSends,
  RecallAndComplete,
  ShowTimes,
  ShowPresence,
  Reconnect,
  Notify,
  AnnounceChat,
  SecureConnection
};

// Stored "true" or "1" is on, "false" or "0" off ("true" and "false" are what
// Qt writes for a boolean); anything else, or nothing, is the default. We
// write "1" and "0", which Qt reads as booleans too.
std::optional<bool> StoredBoolean(const QString& text);
bool Read(Flag flag);
void Write(Flag flag, bool on);

// How many chat lines the log keeps; 0 keeps every line. A stored value that
// is not a whole number from 0 up reads as 0.
int ScrollbackLines();
void SetScrollbackLines(int lines);

// How large the windows draw text and layout, in percent: 100, 125, 150 or
// 200. Anything else stored reads as 100.
int TextScale();
void SetTextScale(int percent);

// The SHA-256 fingerprint of the lobby server's certificate the user
// trusts, "AB:CD:..." (a user may write it in hex with or without colons);
// empty when none is.
QString ServerCertificate();
void SetServerCertificate(const QString& fingerprint);
// Trusts no pinned certificate any longer: the next secure connection asks.
void ForgetServerCertificate();

// The lobby's last size and place on the screen, frame excluded; none until
// it was first stored.
std::optional<QRect> LobbyGeometry();
void SetLobbyGeometry(const QRect& geometry);

}  // namespace Preferences
