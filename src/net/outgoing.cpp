/*
 * Builds the messages the client sends: a function packs its arguments into one layout and hands
 * it to SendPacket, which writes it while connected and drops it otherwise. Nothing is returned,
 * so a caller cannot tell a dropped message from a sent one. SendPacket yields after the write, so
 * other events may be handled before the function returns.
 */
#include "core/Dates.h"
#include "core/protocol/ClientMessages.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"

namespace msg = protocol::client;

namespace modClientTCP {

void SendNewAccount(const QString& name, const QString& password, const QString& realName, const QString& location,
                    const QString& website, const QString& email, const QString& message, const QString& avatar) {
  // The date is not the caller's to give: today's is read as the message is built.
  SendPacket(msg::NewAccount({.name = name,
                              .password = password,
                              .realName = realName,
                              .location = location,
                              .website = website,
                              .email = email,
                              .message = message,
                              .avatar = avatar,
                              .date = Dates::TodayText()}));
}

void SendDeleteAccount(const QString& name, const QString& password) { SendPacket(msg::DeleteAccount(name, password)); }

void SendLogin(const QString& name, const QString& password) { SendPacket(msg::Login::Ours(name, password).encode()); }

// Without the connected test and yield of a framed send: the connection was
// found open just before, and a connection lost in this very instant drops
// the name like every other send.
void SendLoginHandshake(const QString& typedName, const QString& password, lobby::LoginOrigin origin) {
  // Set before the first write: SendLogin yields, and an answer handled during that yield must
  // already find its origin here.
  state().LoginUnderWay = State::LoginAnswer{origin};
  // No yield between the two writes, so no handler can run and put another message between the
  // name and the login.
  Connection().sendWithoutYield(msg::BareName(typedName));
  SendLogin(typedName, password);
}

void SendSay(const QString& text) { SendPacket(msg::SayMsg{text}.encode()); }
void SendGlobal(const QString& text) { SendPacket(msg::Global(text)); }
void SendBroadcast(const QString& text) { SendPacket(msg::Broadcast(text)); }
void SendEmote(const QString& text) { SendPacket(msg::Emote(text)); }
void SendPlayerMsg(const QString& message, const QString& playerName) {
  SendPacket(msg::PlayerMsg(playerName, message));
}
void SendAdminMsg(const QString& text) { SendPacket(msg::AdminMsg(text)); }
// The level is one byte, 0 to 255: a larger number wraps on the way in, so 256 would arrive as 0.
void SendSetAccess(const QString& playerName, std::uint8_t level) { SendPacket(msg::SetAccess(playerName, level)); }
void SendKick(const QString& playerName) { SendPacket(msg::Kick(playerName)); }
void SendBan(const QString& playerName) { SendPacket(msg::Ban(playerName)); }
void SendBanList() { SendPacket(msg::BanList()); }
void SendWhosOnline() { SendPacket(msg::WhosOnline()); }
void SendOnlineList() { SendPacket(msg::OnlineList()); }
void SendSetMotd(const QString& text) { SendPacket(msg::SetMotd(text)); }
void SendBanDestroy() { SendPacket(msg::BanDestroy()); }

}  // namespace modClientTCP
