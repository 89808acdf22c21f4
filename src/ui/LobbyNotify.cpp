/*
 * Feeds the lobby's events to an AddressedLines object and shows the notifications it produces
 * through the platform's notifier. A filter on the lobby window tells that object when the lines
 * have been seen.
 */
#include "ui/LobbyNotify.h"

#include "features/AddressedLines.h"
#include "lobby/LobbyEvents.h"
#include "platform/Platform.h"
#include "ui/frmMain.h"

#include <QEvent>

namespace ui {

namespace {

class LobbyNotifications final : public QObject {
 public:
  explicit LobbyNotifications(frmMain& lobby)
      : QObject(&lobby),
        lines_(
            lobby::Events(), [&lobby] { return lobby.isActiveWindow(); }, *Platform::Installed().ticks, NewAlarm(),
            [&lobby](const features::Notification& note) {
              Platform::Installed().notifier->Notify(lobby, note.title, note.body, note.tag);
            }),
        lobby_(lobby) {
    lobby.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    // ActivationChange also comes when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && lobby_.isActiveWindow()) lines_.Seen();
    return false;
  }

 private:
  features::AddressedLines lines_;
  frmMain& lobby_;
};

}  // namespace

void NotifyWhenAddressed(frmMain& lobby) { new LobbyNotifications(lobby); }

}  // namespace ui
