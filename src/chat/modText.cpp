#include "chat/modText.h"

#include "core/Ansi.h"
#include "core/AtomicFile.h"
#include "core/Framing.h"
#include "lobby/LobbyView.h"
#include "lobby/RoomsView.h"
#include "net/modClientTCP.h"
#include "platform/Platform.h"

#include <QDir>

namespace modText {

void WatchUnsendableText() {
  Framing::SetUnsendableNotice([told = false]() mutable {
    // Only a lobby that is connected sends: no window is made for the notice.
    if (told || !modClientTCP::ExistingConnection()) return;
    // Kept in the closure between calls. It is set only past the connection test, so a call
    // without a connection does not use up the one telling.
    told = true;
    lobby::LobbyWindow().AddChatLine(
        QStringLiteral("A character you typed cannot be sent to the server: it went as \"?\"."), -1);
  });
}

namespace {

// The log of the tab shown: a room's when the lobby has room tabs.
QString shownChatText() {
  lobby::RoomsView* tabs = lobby::RoomTabs();
  return tabs && !tabs->ShownRoom().isEmpty() ? tabs->ShownLogText() : lobby::LobbyWindow().ChatText();
}

}  // namespace

void SaveChat() {
  const QString path = QDir::toNativeSeparators(ProgramFile(QStringLiteral("VintrelChat.txt")));
  Platform& platform = Platform::Installed();
  const SaveOutcome saved =
      ReplaceFile(*platform.files, path, Ansi::Encode(QString(shownChatText() + u"\r\n")));
  Dialogs& dialogs = *platform.dialogs;
  if (saved) {
    dialogs.MsgBox(QStringLiteral("Chat has been saved to: ") + path, Dialogs::Buttons::Ok, QStringLiteral("Vintrel"));
  } else {
    dialogs.MsgBox(QStringLiteral("The chat could not be saved to: ") + path + u"\r\n" + saved.reason,
                   Dialogs::Buttons::Ok, QStringLiteral("Vintrel"));
  }
}

}  // namespace modText
