#include "features/AddressedLines.h"

#include "core/Texts.h"
#include "data/PlayerName.h"
#include "data/modTypes.h"
#include "lobby/RequestForms.h"
#include "platform/Alarm.h"
#include "platform/Preferences.h"

namespace features {

namespace {

// No letter, digit or underscore on either side.
QRegularExpression wholeWord(const QString& name) {
  return QRegularExpression(QStringLiteral("(?<!\\w)") + QRegularExpression::escape(name) + QStringLiteral("(?!\\w)"),
                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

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

AddressedLines::AddressedLines(lobby::LobbyEvents& events, LobbyActive lobbyActive, Ticks& ticks,
                               std::unique_ptr<Alarm> alarm, NotifyLimit::Show show)
    : lobbyActive_(std::move(lobbyActive)), limit_(ticks, std::move(alarm), std::move(show)) {
  connect(&events, &lobby::LobbyEvents::ChatLineReceived, this, &AddressedLines::received);
  // A room's line naming the user notifies as a lobby line does.
  connect(&events, &lobby::LobbyEvents::RoomLineReceived, this,
          [this](const QString&, const QString& text) { received(lobby::ChatKind::Say, text); });
}

void AddressedLines::received(lobby::ChatKind kind, const QString& text) {
  if (lobbyActive_()) return;
  const bool personal = kind == lobby::ChatKind::Private;
  if (!personal && !namesPlayer(text)) return;
  if (!Preferences::Read(Preferences::Flag::Notify)) return;
  limit_.Offer(personal ? NotifyReason::Private : NotifyReason::Named, NotifyLimit::SenderOf(text), text);
}

bool AddressedLines::namesPlayer(const QString& text) {
  const QString name = LocalPlayerName();
  if (name.isEmpty()) return false;
  if (name != name_) {
    name_ = name;
    word_ = wholeWord(name);
  }
  return word_.match(text).hasMatch();
}

}  // namespace features
