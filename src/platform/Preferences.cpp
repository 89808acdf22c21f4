/*
 * Turns the lobby's preferences into text under one settings group and back. Flags go through a
 * table that pairs each with its key and default, while the other preferences name their key
 * directly. Flags, numbers and the geometry are checked when they are read, so malformed text
 * yields a default or no value instead of an error. The certificate pin passes through as plain
 * text, and its form is judged elsewhere.
 */
#include "platform/Preferences.h"

#include "core/BuildSettings.h"
#include "core/Numbers.h"
#include "platform/UserSettings.h"

#include <QStringList>

#include <algorithm>

namespace Preferences {

namespace {

const QString kGroup = QStringLiteral("Preferences");

// Each on/off choice: its key and its value until the user picks one.
struct FlagKey {
  Flag flag;
  const char16_t* key;
  bool byDefault;
};
// Each Flag value needs a row here, because row() dereferences its search result without testing
// for the end of the table.
constexpr FlagKey kFlags[] = {
    {Flag::EnterSends, u"EnterSends", false},
    {Flag::RecallAndComplete, u"RecallAndComplete", false},
    {Flag::ShowTimes, u"ShowTimes", false},
    {Flag::ShowPresence, u"ShowPresence", false},
    {Flag::Reconnect, u"Reconnect", false},
    {Flag::Notify, u"Notify", true},
    {Flag::AnnounceChat, u"AnnounceChat", true},
    {Flag::SecureConnection, u"SecureConnection", BuildSettings::kServerTls},
};
constexpr char16_t kScrollbackLines[] = u"ScrollbackLines";
constexpr char16_t kLobbyGeometry[] = u"LobbyGeometry";
constexpr char16_t kTextScale[] = u"TextScale";
// The exact values TextScale() accepts: a stored 125 is kept, while 110 reads as 100.
constexpr int kTextScales[] = {100, 125, 150, 200};
constexpr char16_t kServerCertificate[] = u"ServerCertificate";

const FlagKey& row(Flag flag) {
  return *std::find_if(std::begin(kFlags), std::end(kFlags), [flag](const FlagKey& key) { return key.flag == flag; });
}

QString read(const char16_t* key) { return UserSettings::Read(kGroup, QString::fromUtf16(key)); }
void write(const char16_t* key, const QString& value) { UserSettings::Write(kGroup, QString::fromUtf16(key), value); }

}  // namespace

// Qt writes a boolean as "true" or "false"; an administrator may as well
// type 1 or 0.
std::optional<bool> StoredBoolean(const QString& text) {
  const QString word = text.trimmed();
  if (word.compare(u"true", Qt::CaseInsensitive) == 0) return true;
  if (word.compare(u"false", Qt::CaseInsensitive) == 0) return false;
  const std::optional<std::int32_t> number = Numbers::StrictLong(word);
  // An empty optional equals neither 1 nor 0, so "yes" ends as no answer, just as "2" does.
  if (number == 1) return true;
  if (number == 0) return false;
  return std::nullopt;
}

bool Read(Flag flag) {
  const FlagKey& key = row(flag);
  // The default steps in only when the text decides nothing: Notify is off with "0" stored, but on
  // with "maybe".
  return StoredBoolean(read(key.key)).value_or(key.byDefault);
}

void Write(Flag flag, bool on) { write(row(flag).key, on ? QStringLiteral("1") : QStringLiteral("0")); }

// Text that is no number and a negative one both end at 0, so a stored -5 keeps every line.
int ScrollbackLines() { return std::max(0, Numbers::StrictLong(read(kScrollbackLines)).value_or(0)); }

void SetScrollbackLines(int lines) { write(kScrollbackLines, QString::number(std::max(0, lines))); }

int TextScale() {
  const std::optional<std::int32_t> stored = Numbers::StrictLong(read(kTextScale));
  if (stored && std::find(std::begin(kTextScales), std::end(kTextScales), *stored) != std::end(kTextScales))
    return *stored;
  return 100;
}

// Stored unchecked; the list of accepted scales is applied when TextScale() reads it back.
void SetTextScale(int percent) { write(kTextScale, QString::number(percent)); }

QString ServerCertificate() { return read(kServerCertificate); }

void SetServerCertificate(const QString& fingerprint) { write(kServerCertificate, fingerprint); }

// Empty text is what stands for no pin, and ServerTrust::Judge answers Ask for it.
void ForgetServerCertificate() { write(kServerCertificate, QString()); }

// Stored as "left,top,width,height".
std::optional<QRect> LobbyGeometry() {
  // Empty text splits into a single empty part, so a geometry that was never stored fails the
  // count.
  const QStringList parts = read(kLobbyGeometry).split(u',');
  if (parts.size() != 4) return std::nullopt;
  int numbers[4];
  for (int i = 0; i < 4; ++i) {
    const std::optional<std::int32_t> number = Numbers::StrictLong(parts[i]);
    if (!number) return std::nullopt;
    numbers[i] = *number;
  }
  // Only the size must be positive. Left and top may be negative on a desktop with several
  // screens, so "-1280,40,800,600" is accepted and "10,10,0,600" is not.
  if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
  return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

void SetLobbyGeometry(const QRect& geometry) {
  write(kLobbyGeometry,
        QStringLiteral("%1,%2,%3,%4").arg(geometry.x()).arg(geometry.y()).arg(geometry.width()).arg(geometry.height()));
}

}  // namespace Preferences
