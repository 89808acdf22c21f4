#include "ui/LobbyNotify.h"

#include "chat/modGameLogic.h"
#include "core/Texts.h"
#include "data/modTypes.h"
#include "lobby/LobbyEvents.h"
#include "lobby/RequestForms.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "ui/frmMain.h"

#include <QRegularExpression>

namespace ui {

bool NamesPlayer(const QString& line, const QString& name) {
  if (name.isEmpty()) return false;
  // No letter, digit or underscore on either side.
  const QRegularExpression word(
      QStringLiteral("(?<!\\w)") + QRegularExpression::escape(name) + QStringLiteral("(?!\\w)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  return word.match(line).hasMatch();
}

QString LocalPlayerName() {
  const modTypes::State& types = modTypes::state();
  if (const QString record = Texts::Trimmed(types.LocalPlayer.Name); !record.isEmpty()) return record;
  if (const QString entry = modGameLogic::PlayerName(types.LocalPlayerIndex); !entry.isEmpty()) return entry;
  return Texts::Trimmed(lobby::Forms().ReadLoginRequest().name);
}

void NotifyWhenAddressed(frmMain& lobby) {
  QObject::connect(
      &lobby::Events(), &lobby::LobbyEvents::ChatLineReceived, &lobby,
      [&lobby](lobby::ChatKind kind, const QString& text, int) {
        if (lobby.isActiveWindow() || !Preferences::Read(Preferences::Flag::Notify)) return;
        const bool personal = kind == lobby::ChatKind::Private;
        if (!personal && !NamesPlayer(text, LocalPlayerName())) return;
        Platform::installed().notifier->Notify(
            lobby, personal ? QStringLiteral("Private message") : QStringLiteral("You were named in the lobby"), text);
      });
}

}  // namespace ui
