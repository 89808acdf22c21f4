#include "chatview/ChatLogView.h"
#include "ui/frmMain.h"

#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>

namespace ui {

namespace {

bool isEnter(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The menu key reaches a control as a context-menu request; Shift+F10 is
// the other key users know for it.
bool isMenuKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

// The entry picked, or no index when none is.
QModelIndex selectedEntry(const QAbstractItemView& list) {
  const QModelIndex current = list.currentIndex();
  return current.isValid() && list.selectionModel()->isSelected(current) ? current : QModelIndex();
}

// Below the selected entry, or at the list's top left when none is selected.
QPoint menuPlace(const QAbstractItemView& list) {
  const QModelIndex entry = selectedEntry(list);
  return list.viewport()->mapToGlobal(entry.isValid() ? list.visualRect(entry).bottomLeft() : QPoint(0, 0));
}

// What the mouse does in the lobby's lists and its log, from the keyboard:
// Enter on a player or a friend asks for the profile, the menu key opens the
// player list's menu or the chat log's.
class LobbyKeys final : public QObject {
 public:
  explicit LobbyKeys(frmMain& lobby) : QObject(&lobby), lobby_(lobby) {
    for (QWidget* control : std::initializer_list<QWidget*>{lobby.lstPlayers, lobby.lstFriends, lobby.txtChat})
      control->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Before anything of the lobby is read: its controls send events while it is destroyed.
    if (event->type() != QEvent::ContextMenu && event->type() != QEvent::KeyPress) return false;
    if (watched == lobby_.lstPlayers && event->type() == QEvent::ContextMenu) {
      const auto* request = static_cast<QContextMenuEvent*>(event);
      lobby_.MenuPlayerList->popup(request->reason() == QContextMenuEvent::Mouse ? request->globalPos()
                                                                                 : menuPlace(*lobby_.lstPlayers));
      return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (watched == lobby_.lstPlayers) return playerKey(key);
    if (watched == lobby_.lstFriends && isEnter(key)) {
      if (const QModelIndex entry = selectedEntry(*lobby_.lstFriends); entry.isValid())
        lobby_.lstFriends_DblClick(lobby_.lstFriends->item(entry.row()));
      return true;
    }
    if (watched == lobby_.txtChat && isMenuKey(key)) {
      const QRect caret = lobby_.txtChat->cursorRect();
      const QPoint place = lobby_.txtChat->viewport()->rect().contains(caret.center()) ? caret.bottomLeft() : QPoint();
      lobby_.MenuChat->popup(lobby_.txtChat->viewport()->mapToGlobal(place));
      return true;
    }
    return false;
  }

 private:
  bool playerKey(const QKeyEvent& key) {
    if (isEnter(key)) {
      if (selectedEntry(*lobby_.lstPlayers).isValid()) lobby_.MenuProfile_Click();
      return true;
    }
    if (isMenuKey(key)) {
      lobby_.MenuPlayerList->popup(menuPlace(*lobby_.lstPlayers));
      return true;
    }
    return false;
  }

  frmMain& lobby_;
};

}  // namespace

void frmMain::watchKeys() {
  // The read-only log lets Tab leave it by itself.
  // The lobby opens ready to chat.
  txtMsg->setFocus(Qt::OtherFocusReason);
  new LobbyKeys(*this);
}

}  // namespace ui
