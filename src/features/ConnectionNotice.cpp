#include "features/ConnectionNotice.h"

#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "lobby/WindowsView.h"

#include <utility>

namespace features {

namespace {
// Olive: no line the server sends has it, and it reads well on the log's ground.
constexpr int kConnectionNoticeColour = lobby::colour::kOlive;
}  // namespace

ConnectionNotice::ConnectionNotice(lobby::LobbyEvents& events, Reconnecting reconnecting)
    : reconnecting_(std::move(reconnecting)) {
  // With this object as the receiver, Qt ends the connection when the notice is destroyed.
  connect(&events, &lobby::LobbyEvents::ConnectionLost, this, &ConnectionNotice::lost);
}

const QString& ConnectionNotice::Text() {
  static const QString text =
      QStringLiteral("The connection to the server was lost. To log in again, choose Options, then Login.");
  return text;
}

const QString& ConnectionNotice::TryingText() {
  static const QString text = QStringLiteral("The connection to the server was lost. Trying to log in again...");
  return text;
}

void ConnectionNotice::lost() {
  if (reconnecting_.trying && reconnecting_.trying()) return;
  Tell(reconnecting_.takesUpLoss && reconnecting_.takesUpLoss() ? TryingText() : Text());
}

void ConnectionNotice::Tell(const QString& text) {
  lobby::WindowsView& windows = lobby::Windows();
  if (!windows.IsShown(lobby::Window::Lobby)) return;
  lobby::LobbyWindow().AddChatLine(text, kConnectionNoticeColour);
  if (windows.IsShown(lobby::Window::Status)) windows.SetStatusText(text);
}

}  // namespace features
