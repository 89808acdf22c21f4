#include "lobby/WindowsView.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/ServerTrust.h"
#include "platform/Socket.h"
#include "platform/UserSettings.h"

#include <QDir>

#include <utility>

namespace {

using Outcome = Socket::SecureAttempt::Outcome;

const QString kTitle = QStringLiteral("Vintrel");

// The server answered, so it is not down: say what to do, and open
// Preferences if asked once the caller has shown its window.
bool toldNotSecure() {
  const QString text = QStringLiteral(
      "The server did not answer a secure connection.\n\nIt may serve plain connections only. To connect "
      "without TLS, untick \"Secure connection (TLS)\" in Preferences; what you send then travels unencrypted.");
  if (Platform::Installed().dialogs->MsgBox(text, Dialogs::Buttons::PreferencesOk, kTitle) == Dialogs::kYes)
    modClientTCP::state().PreferencesAsked = true;
  modClientTCP::state().ConnectFailureTold = true;
  return false;
}

// Turned away before a word could be said inside TLS: what our server
// says to a plain client at such a time.
bool toldBusy() {
  Platform::Installed().dialogs->MsgBox(QStringLiteral("The server is busy. Please try again in a moment."),
                                        Dialogs::Buttons::Ok, kTitle);
  modClientTCP::state().ConnectFailureTold = true;
  return false;
}

bool trusted(const QString& fingerprint) {
  const QString question =
      QStringLiteral(
          "The lobby server's certificate is not signed by an authority this computer trusts, and you have not "
          "trusted it before.\n\nSHA-256 fingerprint:\n%1\n\nCompare it with the one the lobby publishes. Trust "
          "this server?")
          .arg(ServerTrust::InTwoLines(fingerprint));
  if (Platform::Installed().dialogs->MsgBox(question, Dialogs::Buttons::TrustCancel, kTitle) == Dialogs::kYes)
    return true;
  modClientTCP::state().ConnectFailureTold = true;
  return false;
}

// True when the user forgot the pinned certificate, to be asked about the
// new one at once.
bool forgotten(const QString& pinned, const QString& seen) {
  const QString question =
      QStringLiteral(
          "The lobby server's certificate is not the one you trusted, so the connection was refused and "
          "nothing was sent.\n\nTrusted:\n%1\n\nThe server's now:\n%2\n\nIf the lobby says it has changed its "
          "certificate, forget the trusted one to be asked about the new one.")
          .arg(ServerTrust::InTwoLines(pinned), ServerTrust::InTwoLines(seen));
  if (Platform::Installed().dialogs->MsgBox(question, Dialogs::Buttons::ForgetCancel, kTitle) == Dialogs::kYes) {
    Preferences::ForgetServerCertificate();
    return true;
  }
  modClientTCP::state().ConnectFailureTold = true;
  return false;
}

// True when the user forgot the unreadable pin, to be asked about the
// server's certificate at once.
bool forgottenUnreadable(const QString& pinned) {
  constexpr qsizetype kShown = 100;  // a pasted list is no use in full
  const QString shown = pinned.size() > kShown ? pinned.left(kShown) + QStringLiteral("...") : pinned;
  const QString question =
      QStringLiteral(
          "The pinned fingerprint of the lobby server's certificate is not readable, so the connection was refused "
          "and nothing was sent.\n\nPinned:\n%1\n\nA fingerprint is 64 hexadecimal digits, with or without "
          "colons or spaces. It is ServerCertificate under [Preferences] in %2. Correct it there, or forget it to "
          "be asked about the server's certificate.")
          .arg(shown, QDir::toNativeSeparators(UserSettings::FilePath()));
  if (Platform::Installed().dialogs->MsgBox(question, Dialogs::Buttons::ForgetCancel, kTitle) == Dialogs::kYes) {
    Preferences::ForgetServerCertificate();
    return true;
  }
  modClientTCP::state().ConnectFailureTold = true;
  return false;
}

}  // namespace

namespace modClientTCP {

// At most three attempts: one after the user forgot a pinned certificate,
// one after they trusted the new one. Each box is shown once per step, and
// nothing is ever retried in the clear.
bool ConnectSecurely() {
  if (lobby::Windows().IsShown(lobby::Window::Status)) SetStatus(QStringLiteral("Connecting securely..."));
  bool askedToTrust = false;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (AwaitConnection(Security::Tls)) return true;
    const Socket::SecureAttempt found = LobbySocket().LastSecureAttempt();
    switch (found.outcome) {
      case Outcome::UnknownCertificate:
        if (std::exchange(askedToTrust, true) || !trusted(found.fingerprint)) return false;
        Preferences::SetServerCertificate(found.fingerprint);
        continue;
      case Outcome::ChangedCertificate:
        if (!forgotten(Preferences::ServerCertificate(), found.fingerprint)) return false;
        continue;
      case Outcome::UnreadablePin:
        if (!forgottenUnreadable(Preferences::ServerCertificate())) return false;
        continue;
      case Outcome::TurnedAway:
        return toldBusy();
      case Outcome::Handshaking:
      case Outcome::NotTls:
        // A handshake still under way must not finish later unseen.
        Connection().Close();
        return toldNotSecure();
      case Outcome::None:
      case Outcome::Secure:
        return false;  // nobody answered: the caller says the server is down
    }
  }
  return false;
}

void ShowPreferencesIfAsked() {
  if (std::exchange(state().PreferencesAsked, false)) lobby::Windows().Show(lobby::Window::Preferences);
}

}  // namespace modClientTCP
