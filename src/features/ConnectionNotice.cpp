#include "features/ConnectionNotice.h"

#include "lobby/LobbyEvents.h"
#include "lobby/LobbyView.h"
#include "lobby/WindowsView.h"

namespace features {

namespace {
// Olive: no line the server sends has it, and it reads well on the log's ground.
constexpr int kConnectionNoticeColour = 6;
}  // namespace

ConnectionNotice::ConnectionNotice(lobby::LobbyEvents& events) {
  connect(&events, &lobby::LobbyEvents::ConnectionLost, this, &ConnectionNotice::lost);
}

const QString& ConnectionNotice::Text() {
  static const QString text =
      QStringLiteral("The connection to the server was lost. To log in again, choose Options, then Login.");
  return text;
}

void ConnectionNotice::lost() {
  lobby::WindowsView& windows = lobby::Windows();
  if (!windows.IsShown(lobby::Window::Lobby)) return;
  lobby::LobbyWindow().AddChatLine(Text(), kConnectionNoticeColour);
  if (windows.IsShown(lobby::Window::Status)) windows.SetStatusText(Text());
}

}  // namespace features
