/*
 * Builds a lobby on an in-memory socket and turns its state into text that tests can compare. The
 * constructor installs the socket factory, opens the lobby and discards its first request, so a
 * test starts with nothing sent. After that, takeSent() empties the socket's buffer on each call,
 * while observable() reads the same buffer without emptying it.
 */
#include "ui/MemoryLobby.h"

#include "chatview/ChatLogView.h"
#include "data/modTypes.h"
#include "net/modClientTCP.h"
#include "ui/ChatLog.h"
#include "ui/PlayerListModel.h"
#include "ui/frmAccount.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmGamesList.h"
#include "ui/frmLogin.h"
#include "ui/frmProfile.h"
#include "ui/frmSendGetData.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>

#include <utility>

using namespace Qt::StringLiterals;

QStringList Entries(const QAbstractItemView& list) {
  QStringList texts;
  const QAbstractItemModel& rows = *list.model();
  for (int row = 0; row < rows.rowCount(); ++row) texts << rows.index(row, 0).data().toString();
  return texts;
}

MemoryLobbyTest::MemoryLobbyTest() {
  // The factory has to be in place before lobby() runs, because takeSent() below uses the pointer
  // it sets. The caller receives ownership and the fixture keeps a plain pointer, which a later
  // call would replace.
  app.program().platform().newSocket = [this] {
    auto memory = std::make_unique<MemorySocket>();
    memory->state = Socket::kConnected;
    socket = memory.get();
    return memory;
  };
  lobby();
  takeSent();  // the lobby's own request for the players online
}

QByteArray MemoryLobbyTest::takeSent() { return std::exchange(socket->sent, {}); }

QStringList MemoryLobbyTest::observable() {
  const modClientTCP::State& tcp = modClientTCP::state();
  const modTypes::State& types = modTypes::state();
  QStringList seen = {
      u"caption " + lobby().windowTitle(),
      u"chat " + modText::ChatText(*lobby().txtChat),
      u"players " + Entries(*lobby().lstPlayers).join(u'|'),
      u"rooms " + Entries(*lobby().lstRooms).join(u'|'),
      u"server " + tcp.ServerName + u' ' + QString::number(tcp.MaxRooms) + u' ' + QString::number(tcp.MaxInfoExtra),
      u"in game " + QString::number(tcp.InGame),
      u"players max " + QString::number(types.Players.MaxPlayers()) + u" local " +
          QString::number(types.LocalPlayerIndex),
      u"title " + app.program().platform().dialogs->ApplicationTitle(),
      u"boxes " + QString::number(app.dialogs->boxes.size()),
      u"sent " + QString::fromLatin1(socket->sent.toHex()),
  };
  for (QWidget* window : QApplication::topLevelWidgets())
    seen << (window->isVisible() ? u"shown "_s : u"hidden "_s) + QString::fromLatin1(window->metaObject()->className());
  // Qt promises no order for topLevelWidgets(), so sorting lets two snapshots compare equal
  // whenever their lines match.
  seen.sort();
  return seen;
}
