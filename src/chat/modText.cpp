#include "chat/modText.h"

#include "core/Ansi.h"
#include "lobby/LobbyView.h"
#include "platform/Platform.h"

#include <QDir>
#include <QSaveFile>

namespace modText {

void SaveChat() {
  const QString path = QDir::toNativeSeparators(ProgramFile(QStringLiteral("VintrelChat.txt")));
  QSaveFile file(path);
  const bool saved = file.open(QIODevice::WriteOnly) &&
                     file.write(Ansi::encode(QString(lobby::LobbyWindow().ChatText() + u"\r\n"))) >= 0 && file.commit();
  Dialogs& dialogs = *Platform::installed().dialogs;
  if (saved) {
    dialogs.MsgBox(QStringLiteral("Chat has been saved to: ") + path, Dialogs::Buttons::Ok, QStringLiteral("Vintrel"));
  } else {
    dialogs.MsgBox(QStringLiteral("The chat could not be saved to: ") + path + u"\r\n" + file.errorString(),
                   Dialogs::Buttons::Ok, QStringLiteral("Vintrel"));
  }
}

}  // namespace modText
