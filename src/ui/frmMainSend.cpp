#include "audio/modSound.h"
#include "chat/modGameLogic.h"
#include "core/Framing.h"
#include "core/Texts.h"
#include "features/Reconnect.h"
#include "lobby/ChatColours.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "platform/Installed.h"
#include "ui/ChatLog.h"
#include "ui/frmMain.h"

#include <QLineEdit>

#include <utility>

namespace ui {

namespace {
constexpr int kNotSentColour = lobby::colour::kGrey;  // a line that did not go anywhere
}

// Two local commands play a file named after a FieldSep; everything else is
// interpreted. An empty box has no piece to look at, and a local command
// without its file name does nothing.
void frmMain::cmdSend_Click() {
  // Back to the input box, so the next line can be typed at once, also when
  // what was sent opens a box (the box gives the focus back to it).
  txtMsg->setFocus();
  const QString typed = txtMsg->text();
  if (typed.isEmpty()) return;
  const QStringList pieces = typed.split(QChar(Framing::kFieldSep));
  const QString command = pieces[0].toLower();
  using Play = void (*)(const QString&);
  static constexpr std::pair<QStringView, Play> kLocalCommands[] = {{u"/sound", &modSound::PlaySoundFile},
                                                                    {u"/midi", &modSound::PlayMusic}};
  for (const auto& [word, play] : kLocalCommands) {
    if (command != word) continue;
    if (pieces.size() > 1) play(pieces[1]);
    return;
  }
  // Without a connection every send is dropped: the line still leaves the
  // box, but the log keeps it, marked, so nothing typed is lost. So it is on
  // a connection the program made to log in again, until the login holds:
  // the line would go to a server that has not taken the login.
  const bool awaitingLogin =
      Installed<features::Reconnect>::Exists() && Installed<features::Reconnect>::Get().AwaitingLogin();
  const bool connected = Connection().IsConnected() && !awaitingLogin;
  if (awaitingLogin) {
    txtMsg->clear();
  } else {
    modGameLogic::ProcessChatLine(modGameLogic::kEnterKey);
  }
  if (!connected && !Texts::TrimSpaces(typed).isEmpty()) {
    const QString line = QStringLiteral("Not sent (no connection): ") + typed;
    modText::AddChatLine(*txtChat, line, kNotSentColour);
    modClientTCP::state().UnsentLines.append({line, kNotSentColour});
  }
}

}  // namespace ui
