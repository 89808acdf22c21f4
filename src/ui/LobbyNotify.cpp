#include "ui/LobbyNotify.h"

#include "chat/modGameLogic.h"
#include "core/Texts.h"
#include "data/modTypes.h"
#include "features/NotifyLimit.h"
#include "lobby/LobbyEvents.h"
#include "lobby/RequestForms.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "ui/frmMain.h"

#include <QEvent>
#include <QRegularExpression>

namespace ui {

namespace {

// No letter, digit or underscore on either side.
QRegularExpression wholeWord(const QString& name) {
  return QRegularExpression(QStringLiteral("(?<!\\w)") + QRegularExpression::escape(name) + QStringLiteral("(?!\\w)"),
                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

// Every chat line passes here, floods included: the name's pattern is built
// once per name, and the store is read only for a line that would notify.
// How many notifications go out is NotifyLimit's to say.
class AddressedLines final : public QObject {
 public:
  explicit AddressedLines(frmMain& lobby)
      : QObject(&lobby),
        lobby_(lobby),
        limit_(*Platform::Installed().ticks, NewAlarm(), [this](const features::Notification& note) {
          Platform::Installed().notifier->Notify(lobby_, note.title, note.body, note.tag);
        }) {
    connect(&lobby::Events(), &lobby::LobbyEvents::ChatLineReceived, this, &AddressedLines::received);
    // A room's line naming the user notifies as a lobby line does.
    connect(&lobby::Events(), &lobby::LobbyEvents::RoomLineReceived, this,
            [this](const QString&, const QString& text) { received(lobby::ChatKind::Say, text); });
    lobby.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ActivationChange && lobby_.isActiveWindow()) limit_.Seen();
    return false;
  }

 private:
  void received(lobby::ChatKind kind, const QString& text) {
    if (lobby_.isActiveWindow()) return;
    const bool personal = kind == lobby::ChatKind::Private;
    if (!personal && !namesPlayer(text)) return;
    if (!Preferences::Read(Preferences::Flag::Notify)) return;
    limit_.Offer(personal ? features::NotifyReason::Private : features::NotifyReason::Named,
                 features::NotifyLimit::SenderOf(text), text);
  }

  bool namesPlayer(const QString& text) {
    const QString name = LocalPlayerName();
    if (name.isEmpty()) return false;
    if (name != name_) {
      name_ = name;
      word_ = wholeWord(name);
    }
    return word_.match(text).hasMatch();
  }

  frmMain& lobby_;
  features::NotifyLimit limit_;
  QString name_;
  QRegularExpression word_;
};

}  // namespace

bool NamesPlayer(const QString& line, const QString& name) {
  return !name.isEmpty() && wholeWord(name).match(line).hasMatch();
}

QString LocalPlayerName() {
  const modTypes::State& types = modTypes::state();
  if (const QString record = Texts::Trimmed(types.LocalPlayer.Name); !record.isEmpty()) return record;
  if (const QString entry = modGameLogic::PlayerName(types.LocalPlayerIndex); !entry.isEmpty()) return entry;
  return Texts::Trimmed(lobby::Forms().ReadLoginRequest().name);
}

void NotifyWhenAddressed(frmMain& lobby) { new AddressedLines(lobby); }

}  // namespace ui
