/*
 * Maps each client message struct to its wire fields and back. encode hands the values, in wire
 * order, to FromClient or FromClientFields with the message's Kind; decode picks them by position,
 * where field 0 is the keyword and the values start at 1, so a change of order must be made in
 * both. Version numbers, access levels and prompt answers are read strictly into optionals, which
 * keeps unreadable text apart from a real value. BareName is the exception to the framing: it goes
 * out bare and is recovered from the first field of the login that follows.
 */
#include "core/protocol/ClientMessages.h"

#include "core/BuildSettings.h"
#include "core/Framing.h"
#include "core/Numbers.h"
#include "core/Texts.h"
#include "core/protocol/Keywords.h"
#include "core/protocol/Layout.h"

namespace protocol::client {
namespace {

using Texts::Trimmed;

QString latin(const char* text) { return QString::fromLatin1(text); }

}  // namespace

QString NewAccount::encode() const {
  return FromClient(Kind::NewAccount,
                    {Trimmed(name), Trimmed(password), Trimmed(location), Trimmed(realName), Trimmed(website),
                     Trimmed(email), Trimmed(avatar), Trimmed(date), Trimmed(message)});
}
NewAccount NewAccount::decode(const Message& m) {
  // Designated initialisers must follow the order of the struct, not of the wire, so the indexes
  // jump: realName is field 4 and location field 3.
  return {.name = Trimmed(m[1]),
          .password = m[2],
          .realName = m[4],
          .location = m[3],
          .website = m[5],
          .email = m[6],
          .message = m[9],
          .avatar = m[7],
          .date = m[8]};
}

QString DeleteAccount::encode() const { return FromClient(Kind::DeleteAccount, {Trimmed(name), Trimmed(password)}); }
DeleteAccount DeleteAccount::decode(const Message& m) { return {Trimmed(m[1]), m[2]}; }

// No separator or PacketEnd is added, so the login has to be sent directly afterwards to complete
// the field. SendableText still applies, or a framing character in the name would cut the stream.
QString BareName::encode() const { return Framing::SendableText(name); }
BareName BareName::decode(const Message& m) {
  const QString& keyword = LowerWord(Kind::Login);
  const QString first = m[0];
  // The keyword is matched without regard to case, but the name is cut from the field as received
  // and keeps its capitals. With "Ann" ahead of a five-letter keyword, the field has eight
  // characters and chopping five leaves "Ann". A login with nothing ahead of its keyword gives the
  // empty name.
  return {first.toLower().endsWith(keyword) ? first.chopped(keyword.size()) : QString()};
}

Login Login::ours(const QString& name, const QString& password, const QString& resumeToken) {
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
  // Name and password can stay empty here because only version and identification are compared. A
  // version part that could not be read is an empty optional, which equals no number, so such a
  // login does not count as ours.
  const Login own = ours({}, {});
  return major == own.major && minor == own.minor && revision == own.revision && identification == own.identification;
}

QString Login::encode() const {
  // These nine values are the fields 1 to 9 that decode reads, and the token appended below is
  // field 10. A new field placed before the token would shift it.
  QStringList fields{Trimmed(name),      Trimmed(password),     NumberField(major),
                     NumberField(minor), NumberField(revision), identification[0],
                     identification[1],  identification[2],     identification[3]};
  // Only a login that has a token says so: every other goes as it always has.
  if (!resumeToken.isEmpty()) fields << resumeToken;
  return FromClientFields(Kind::Login, fields);
}

Login Login::decode(const Message& m) {
  // StrictLong rounds a fraction instead of refusing it: "2.5" reads as 2, while "2x" leaves the
  // part empty.
  return {.name = Trimmed(m[1]),
          .password = m[2],
          .major = Numbers::StrictLong(m[3]),
          .minor = Numbers::StrictLong(m[4]),
          .revision = Numbers::StrictLong(m[5]),
          .identification = {m[6], m[7], m[8], m[9]},
          .resumeToken = m[10]};
}

// Neither side trims the text, so spaces at its ends survive; the other chat texts below work the
// same way.
QString SayMsg::encode() const { return FromClient(Kind::SayMsg, {text}); }
SayMsg SayMsg::decode(const Message& m) { return {m[1]}; }

QString GlobalMsg::encode() const { return FromClient(Kind::GlobalMsg, {text}); }
GlobalMsg GlobalMsg::decode(const Message& m) { return {m[1]}; }

QString BroadcastMsg::encode() const { return FromClient(Kind::BroadcastMsg, {text}); }
BroadcastMsg BroadcastMsg::decode(const Message& m) { return {m[1]}; }

QString EmoteMsg::encode() const { return FromClient(Kind::EmoteMsg, {text}); }
EmoteMsg EmoteMsg::decode(const Message& m) { return {m[1]}; }

QString AdminMsg::encode() const { return FromClient(Kind::AdminMsg, {text}); }
AdminMsg AdminMsg::decode(const Message& m) { return {m[1]}; }

QString PlayerMsg::encode() const { return FromClient(Kind::PlayerMsg, {player, message}); }
// The name is trimmed on reading but not on sending, so "Ann " comes back as "Ann" and the decoded
// struct need not equal the one encoded. The message keeps its spaces.
PlayerMsg PlayerMsg::decode(const Message& m) { return {Trimmed(m[1]), m[2]}; }

QString SetAccess::encode() const { return FromClient(Kind::SetAccess, {player, NumberField(level)}); }
// Text that is no number, or one outside 0 to 255 such as "300", gives an empty level and not
// level 0.
SetAccess SetAccess::decode(const Message& m) { return {Trimmed(m[1]), Numbers::StrictByte(m[2])}; }

QString KickPlayer::encode() const { return FromClient(Kind::KickPlayer, {player}); }
KickPlayer KickPlayer::decode(const Message& m) { return {Trimmed(m[1])}; }

QString BanPlayer::encode() const { return FromClient(Kind::BanPlayer, {player}); }
BanPlayer BanPlayer::decode(const Message& m) { return {Trimmed(m[1])}; }

QString BanList::encode() const { return FromClient(Kind::BanList); }
// The keyword is the whole message, so there is nothing to read. Like the other decoders without
// values, this one does not check the keyword: the caller must already know the kind.
BanList BanList::decode(const Message&) { return {}; }

QString WhosOnline::encode() const { return FromClient(Kind::WhosOnline); }
WhosOnline WhosOnline::decode(const Message&) { return {}; }

QString OnlineList::encode() const { return FromClient(Kind::OnlineList); }
OnlineList OnlineList::decode(const Message&) { return {}; }

QString SetMotd::encode() const { return FromClient(Kind::SetMotd, {text}); }
SetMotd SetMotd::decode(const Message& m) { return {m[1]}; }

QString BanDestroy::encode() const { return FromClient(Kind::BanDestroy); }
BanDestroy BanDestroy::decode(const Message&) { return {}; }

QString PlayerInfoRequest::encode() const { return FromClient(Kind::PlayerInfoRequest, {text}); }
PlayerInfoRequest PlayerInfoRequest::decode(const Message& m) { return {Trimmed(m[1])}; }

QString GetStats::encode() const { return FromClient(Kind::GetStats); }
GetStats GetStats::decode(const Message&) { return {}; }

QString CheckCommands::encode() const { return FromClient(Kind::CheckCommands, {line}); }
CheckCommands CheckCommands::decode(const Message& m) { return {m[1]}; }

QString PlayerStatsPacket::encode() const { return FromClient(Kind::PlayerStatsPacket, {player}); }
PlayerStatsPacket PlayerStatsPacket::decode(const Message& m) { return {Trimmed(m[1])}; }

QString AddBuddy::encode() const { return FromClient(Kind::AddBuddy, {player}); }
AddBuddy AddBuddy::decode(const Message& m) { return {Trimmed(m[1])}; }

QString GamesList::encode() const { return FromClient(Kind::GamesList); }
GamesList GamesList::decode(const Message&) { return {}; }

QString Prompt::encode() const { return FromClient(Kind::Prompt, {NumberField(answer), Numbers::DoubleText(number)}); }
// The two fields fail differently: an unreadable answer is empty, an unreadable number is 0. "6"
// and "12abc" read as 6 and 12.
Prompt Prompt::decode(const Message& m) { return {Numbers::StrictLong(m[1]), Numbers::LeadingNumber(m[2])}; }

Features Features::of(const QList<Feature>& features) {
  Features message;
  // Keeps the order and any repeats of the list given.
  for (const Feature feature : features) message.words << FeatureWord(feature).toString();
  return message;
}

QString Features::encode() const { return FromClientFields(Kind::Features, words); }
// Starts at 1 to pass over the keyword and runs to the message's size, as the number of words is
// open. Unknown words stay in the list until named leaves them out.
Features Features::decode(const Message& m) { return {FieldsUpTo(m, 1, m.size())}; }

}  // namespace protocol::client
