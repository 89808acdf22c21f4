#include "core/BuildSettings.h"
#include "core/Dates.h"
#include "core/Framing.h"
#include "core/Texts.h"
#include "net/modClientTCP.h"

// Every builder is one message over the shared field joiner; the keyword goes
// out exactly as written here, case included.
namespace {

using Texts::Trimmed;

void send(QStringView keyword, std::initializer_list<QStringView> fields = {}) {
  modClientTCP::SendPacket(Framing::JoinFields(keyword, fields));
}

QString latin(const char* text) { return QString::fromLatin1(text); }

}  // namespace

namespace modClientTCP {

void SendNewAccount(const QString& name, const QString& password, const QString& realName, const QString& location,
                    const QString& website, const QString& email, const QString& message, const QString& avatar) {
  // On the wire, location comes before the real name.
  send(u"newfaccountied", {Trimmed(name), Trimmed(password), Trimmed(location), Trimmed(realName), Trimmed(website),
                           Trimmed(email), Trimmed(avatar), Trimmed(Dates::TodayText()), Trimmed(message)});
}

void SendDeleteAccount(const QString& name, const QString& password) {
  send(u"delimaccounted", {Trimmed(name), Trimmed(password)});
}

void SendLogin(const QString& name, const QString& password) {
  send(u"logination", {Trimmed(name), Trimmed(password), QString::number(BuildSettings::kVersionMajor),
                       QString::number(BuildSettings::kVersionMinor), QString::number(BuildSettings::kVersionRevision),
                       latin(BuildSettings::kClientId1), latin(BuildSettings::kClientId2),
                       latin(BuildSettings::kClientId3), latin(BuildSettings::kClientId4)});
}

void SendSay(const QString& text) { send(u"saymsg", {text}); }
void SendGlobal(const QString& text) { send(u"globalmsg", {text}); }
void SendBroadcast(const QString& text) { send(u"broadcastmsg", {text}); }
void SendEmote(const QString& text) { send(u"emotemsg", {text}); }
// The player name goes first on the wire.
void SendPlayerMsg(const QString& message, const QString& playerName) { send(u"playermsg", {playerName, message}); }
void SendAdminMsg(const QString& text) { send(u"adminmsg", {text}); }
void SendSetAccess(const QString& playerName, std::uint8_t level) { send(u"SETACCESS", {playerName, QString::number(level)}); }
void SendKick(const QString& playerName) { send(u"KICKPLAYER", {playerName}); }
void SendBan(const QString& playerName) { send(u"BANPLAYER", {playerName}); }
void SendBanList() { send(u"BANLIST"); }
void SendWhosOnline() { send(u"WHOSONLINE"); }
void SendOnlineList() { send(u"ONLINELIST"); }
void SendSetMotd(const QString& text) { send(u"SETMOTD", {text}); }
void SendBanDestroy() { send(u"BANDESTROY"); }

}  // namespace modClientTCP
