/*
 * Builds one protocol::client message for each request and passes it to Send, while text that is
 * already framed goes through SendFramed. The login handshake is the exception: it first records
 * the pending login in the shared state, then writes the bare name straight to the connection, and
 * only then sends the login message.
 */
#include "core/Dates.h"
#include "core/protocol/ClientMessages.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"

namespace msg = protocol::client;

namespace modClientTCP {

// With Pace::Yield, SendPacket may let other handlers run before this returns. Any other pace
// writes at once, and the text is silently dropped when the connection is not open.
void SendFramed(const QString& framed, Pace pace) {
  if (pace == Pace::Yield) return SendPacket(framed);
  Connection().SendWithoutYield(framed);
}

void SendNewAccount(const QString& name, const QString& password, const QString& location, const QString& realName,
                    const QString& website, const QString& email, const QString& avatar, const QString& message) {
  // The fields are named because their order differs from the parameters': all are strings, so a
  // positional mix-up of realName and location would still compile.
  Send(msg::NewAccount{.name = name,
                       .password = password,
                       .realName = realName,
                       .location = location,
                       .website = website,
                       .email = email,
                       .message = message,
                       .avatar = avatar,
                       .date = Dates::TodayText()});
}

void SendDeleteAccount(const QString& name, const QString& password) { Send(msg::DeleteAccount{name, password}); }

void SendLogin(const QString& name, const QString& password, const QString& resumeToken) {
  Send(msg::Login::ours(name, password, resumeToken));
}

// Without the connected test and yield of a framed send: the connection was
// found open just before, and a connection lost in this very instant drops
// the name like every other send.
void SendLoginHandshake(const QString& typedName, const QString& password, lobby::LoginOrigin origin,
                        const QString& resumeToken) {
  // Set before anything is written, so that an answer handled while a later send yields already
  // finds the login's origin here.
  state().LoginUnderWay = State::LoginAnswer{origin};
  Connection().SendWithoutYield(msg::BareName{typedName}.encode());
  SendLogin(typedName, password, resumeToken);
}

void SendSay(const QString& text) { Send(msg::SayMsg{text}); }
void SendGlobal(const QString& text) { Send(msg::GlobalMsg{text}); }
void SendBroadcast(const QString& text) { Send(msg::BroadcastMsg{text}); }
void SendEmote(const QString& text) { Send(msg::EmoteMsg{text}); }
void SendPlayerMsg(const QString& playerName, const QString& message) { Send(msg::PlayerMsg{playerName, message}); }
void SendAdminMsg(const QString& text) { Send(msg::AdminMsg{text}); }
void SendSetAccess(const QString& playerName, std::uint8_t level) { Send(msg::SetAccess{playerName, level}); }
void SendKick(const QString& playerName) { Send(msg::KickPlayer{playerName}); }
void SendBan(const QString& playerName) { Send(msg::BanPlayer{playerName}); }
void SendBanList() { Send(msg::BanList{}); }
void SendWhosOnline() { Send(msg::WhosOnline{}); }
void SendOnlineList() { Send(msg::OnlineList{}); }
void SendSetMotd(const QString& text) { Send(msg::SetMotd{text}); }
void SendBanDestroy() { Send(msg::BanDestroy{}); }

}  // namespace modClientTCP
