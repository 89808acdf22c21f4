/*
 * Makes the TLS connection and talks to the user about it. ConnectSecurely runs AwaitConnection,
 * then reads the socket's last secure attempt to decide whether to ask for trust and try again,
 * explain the failure in a box, or leave the telling to the caller. Both told and a refusal in
 * trusted set ConnectFailureTold, which ConnectToServer cleared beforehand.
 */
#include "lobby/WindowsView.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/Socket.h"

namespace {

using Outcome = Socket::SecureAttempt::Outcome;

const QString kTitle = QStringLiteral("Vintrel");

// The result is false in every case, so that ConnectSecurely can show the box and fail in one
// return statement.
bool told(const QString& text) {
  Platform::installed().dialogs->MsgBox(text, Dialogs::Buttons::Ok, kTitle);
  modClientTCP::state().ConnectFailureTold = true;
  return false;
}

bool trusted(const QString& fingerprint) {
  const QString question =
      QStringLiteral(
          "The lobby server's certificate is not signed by an authority this computer trusts, and you have not "
          "trusted it before.\n\nSHA-256 fingerprint:\n%1\n\nCompare it with the one the lobby publishes. Trust "
          "this server?")
          .arg(fingerprint);
  if (Platform::installed().dialogs->MsgBox(question, Dialogs::Buttons::TrustCancel, kTitle) == Dialogs::kYes)
    return true;
  // A refusal counts as told: the user has just read about the certificate, and a box about a
  // server that is down would mislead.
  modClientTCP::state().ConnectFailureTold = true;
  return false;
}

QString changedText(const QString& pinned, const QString& seen) {
  return QStringLiteral(
             "The lobby server's certificate is not the one you trusted, so the connection was refused and "
             "nothing was sent.\n\nTrusted:\n%1\n\nThe server's now:\n%2\n\nIf the lobby has changed its certificate, "
             "remove ServerCertificate from the Preferences of ~/.config/Vintrel/Vintrel.conf to be asked again.")
      .arg(pinned, seen);
}

}  // namespace

namespace modClientTCP {

// At most two attempts: the second after the user trusted what the first
// found. Nothing is ever retried in the clear.
bool ConnectSecurely() {
  // SetStatus creates the status window when there is none, so the text is set only where it can
  // be seen.
  if (lobby::Windows().IsShown(lobby::Window::Status)) SetStatus(QStringLiteral("Connecting securely..."));
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (AwaitConnection(Security::Tls)) return true;
    // Copied, so the fingerprint the user is asked about is the very one stored afterwards,
    // whatever happens on the socket while the box is open.
    const Socket::SecureAttempt found = LobbySocket().LastSecureAttempt();
    switch (found.outcome) {
      case Outcome::UnknownCertificate:
        if (attempt > 0 || !trusted(found.fingerprint)) return false;
        // Must be stored before the next pass, because BeginConnection reads the pinned
        // certificate anew for each secure attempt.
        Preferences::SetServerCertificate(found.fingerprint);
        continue;
      case Outcome::ChangedCertificate:
        return told(changedText(Preferences::ServerCertificate(), found.fingerprint));
      case Outcome::Handshaking:
      case Outcome::NotTls:
        // A handshake still under way must not finish later unseen.
        Connection().close();
        return told(QStringLiteral("The server did not answer a secure connection."));
      case Outcome::None:
      case Outcome::Secure:
        return false;  // nobody answered: the caller says the server is down
    }
  }
  return false;
}

}  // namespace modClientTCP
