#include "ui/LobbyChatView.h"

#include "chatview/ChatAnnouncer.h"
#include "chatview/ChatFindBar.h"
#include "chatview/ChatLinks.h"
#include "chatview/ChatLogLimits.h"
#include "chatview/ChatLogView.h"
#include "chatview/InputKeys.h"
#include "features/NoticeLines.h"
#include "lobby/ChatColours.h"
#include "platform/Installed.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/TimerAlarm.h"
#include "ui/ChatLog.h"
#include "ui/PlayerListModel.h"
#include "ui/RoomTabs.h"
#include "ui/frmMain.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace ui {

namespace {

const QString kEnterHint =
    QStringLiteral("Enter does not send: press Send, or tick \"Enter sends the line\" under Options, Preferences...");
constexpr int kHintColour = lobby::colour::kWhite;

// A click on an address that opens nothing would look ignored: the log
// says why instead.
// The opener may fail after it started (xdg-open finds no browser): the
// line comes then, unless the lobby has gone meanwhile.
class LinksToldInTheLog final : public QObject, public LinkOpener {
 public:
  LinksToldInTheLog(QObject& owner, LinkOpener& links) : QObject(&owner), links_(links) {}
  void Open(const QUrl& address, Outcome outcome) override {
    links_.Open(address, [self = QPointer(this), address, outcome = std::move(outcome)](bool opened) {
      if (!opened && self) {
        // The address as it was handed over, a password in it left out.
        const QString handed = QString::fromLatin1(address.toEncoded(QUrl::RemovePassword));
        features::AddNotice(u"No web browser could be opened for " + handed + u".");
      }
      if (outcome) outcome(opened);
    });
  }

 private:
  LinkOpener& links_;
};

chatview::InputChoices storedChoices() {
  return {Preferences::Read(Preferences::Flag::EnterSends), Preferences::Read(Preferences::Flag::RecallAndComplete)};
}

}  // namespace

chatview::ChatFindBar& AttachLogHelpers(frmMain& lobby, chatview::ChatLogView& log) {
  auto* find = new chatview::ChatFindBar(log, lobby.fraChat);
  find->ReturnFocusTo(lobby.txtMsg);
  new chatview::LinkClicks(log, *new LinksToldInTheLog(lobby, *Platform::Installed().links));
  log.KeepLines(Preferences::ScrollbackLines());
  return *find;
}

chatview::ChatFindBar& AttachChatView(frmMain& lobby) {
  chatview::ChatFindBar* find = &AttachLogHelpers(lobby, *lobby.txtChat);
  // The find bar of the log shown: the lobby's, or a room's.
  auto* open = new QShortcut(QKeySequence::Find, &lobby, find, [&lobby, find] {
    chatview::ChatFindBar* shown = lobby.roomTabs ? lobby.roomTabs->ShownFindBar() : nullptr;
    (shown ? shown : find)->Open();
  });
  open->setContext(Qt::WindowShortcut);

  chatview::InputMemory& memory = Installed<chatview::InputMemory>::Get();
  // Before the lobby's own Send handler, which takes the line out of the box.
  QObject::connect(lobby.cmdSend, &QPushButton::clicked, lobby.txtMsg,
                   [&memory, box = lobby.txtMsg] { memory.sent.Add(box->text()); });
  new chatview::InputKeys(*lobby.txtMsg, memory,
                          {.choices = &storedChoices,
                           .send = [send = lobby.cmdSend] { send->click(); },
                           .hint = [log = lobby.txtChat] { modText::AddChatLine(*log, kEnterHint, kHintColour); },
                           .names = [players = lobby.players] { return players->Names(); }});

  new chatview::ChatAnnouncer(*lobby.txtChat, *Platform::Installed().ticks, std::make_unique<TimerAlarm>());
  return *find;
}

}  // namespace ui
