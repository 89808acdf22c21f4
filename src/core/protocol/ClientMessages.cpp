#include "core/protocol/ClientMessages.h"

#include "core/BuildSettings.h"
#include "core/Framing.h"
#include "core/Numbers.h"
#include "core/Texts.h"
#include "core/protocol/Keywords.h"
#include "core/protocol/Layout.h"

#include <initializer_list>

namespace protocol::client {
namespace {

using Texts::Trimmed;

QString build(Kind kind, std::initializer_list<QStringView> fields = {}) {
  return Framing::JoinFields(Word(kind), fields);
}

QString latin(const char* text) { return QString::fromLatin1(text); }

}  // namespace

QString NewAccount(const NewAccountFields& a) {
  return build(Kind::NewAccount,
               {Trimmed(a.name), Trimmed(a.password), Trimmed(a.location), Trimmed(a.realName), Trimmed(a.website),
                Trimmed(a.email), Trimmed(a.avatar), Trimmed(a.date), Trimmed(a.message)});
}

QString DeleteAccount(const QString& name, const QString& password) {
  return build(Kind::DeleteAccount, {Trimmed(name), Trimmed(password)});
}

QString BareName(const QString& typedName) { return Framing::SendableText(typedName); }

Login Login::Ours(const QString& name, const QString& password, const QString& resumeToken) {
  return {.name = name,
          .password = password,
          .major = BuildSettings::kVersionMajor,
          .minor = BuildSettings::kVersionMinor,
          .revision = BuildSettings::kVersionRevision,
          .identification = {latin(BuildSettings::kClientId1), latin(BuildSettings::kClientId2),
                             latin(BuildSettings::kClientId3), latin(BuildSettings::kClientId4)},
          .resumeToken = resumeToken};
}

bool Login::fromOurClient() const {
  const Login ours = Ours({}, {});
  return major == ours.major && minor == ours.minor && revision == ours.revision &&
         identification == ours.identification;
}

QString Login::encode() const {
  QStringList fields{Trimmed(name),      Trimmed(password),     NumberField(major),
                     NumberField(minor), NumberField(revision), identification[0],
                     identification[1],  identification[2],     identification[3]};
  // Only a login that has a token says so: every other goes as it always has.
  if (!resumeToken.isEmpty()) fields << resumeToken;
  return FromClientFields(Kind::Login, fields);
}

Login Login::decode(const Message& m) {
  return {.name = Trimmed(m[1]),
          .password = m[2],
          .major = Numbers::StrictLong(m[3]),
          .minor = Numbers::StrictLong(m[4]),
          .revision = Numbers::StrictLong(m[5]),
          .identification = {m[6], m[7], m[8], m[9]},
          .resumeToken = m[10]};
}

QString SayMsg::encode() const { return FromClient(Kind::SayMsg, {text}); }
SayMsg SayMsg::decode(const Message& m) { return {m[1]}; }

Features Features::Of(const QList<Feature>& features) {
  Features message;
  for (const Feature feature : features) message.words << FeatureWord(feature).toString();
  return message;
}

QString Features::encode() const { return FromClientFields(Kind::Features, words); }
Features Features::decode(const Message& m) { return {FieldsUpTo(m, 1, m.size())}; }
QString Global(const QString& text) { return build(Kind::GlobalMsg, {text}); }
QString Broadcast(const QString& text) { return build(Kind::BroadcastMsg, {text}); }
QString Emote(const QString& text) { return build(Kind::EmoteMsg, {text}); }
QString PlayerMsg(const QString& playerName, const QString& message) {
  return build(Kind::PlayerMsg, {playerName, message});
}
QString AdminMsg(const QString& text) { return build(Kind::AdminMsg, {text}); }

QString SetAccess(const QString& playerName, std::uint8_t level) {
  return build(Kind::SetAccess, {playerName, QString::number(level)});
}
QString Kick(const QString& playerName) { return build(Kind::KickPlayer, {playerName}); }
QString Ban(const QString& playerName) { return build(Kind::BanPlayer, {playerName}); }
QString BanList() { return build(Kind::BanList); }
QString WhosOnline() { return build(Kind::WhosOnline); }
QString OnlineList() { return build(Kind::OnlineList); }
QString SetMotd(const QString& text) { return build(Kind::SetMotd, {text}); }
QString BanDestroy() { return build(Kind::BanDestroy); }

QString PlayerInfoRequest(const QString& text) { return build(Kind::PlayerInfoRequest, {text}); }
QString GetStats() { return build(Kind::GetStats); }
QString CheckCommands(const QString& line) { return build(Kind::CheckCommands, {line}); }
QString PlayerStatsRequest(const QString& playerName) { return build(Kind::PlayerStatsPacket, {playerName}); }
QString AddBuddy(const QString& playerName) { return build(Kind::AddBuddy, {playerName}); }
QString GamesListRequest() { return build(Kind::GamesList); }
QString PromptReply(int answer, double number) {
  return build(Kind::Prompt, {Numbers::IntegerText(answer), Numbers::DoubleText(number)});
}

}  // namespace protocol::client
