#pragma once

#include "lobby/LoginOrigin.h"
#include "net/ClientTcpState.h"

#include <QString>

#include <cstdint>

class Socket;
struct ServerAddress;

namespace modClientTCP {
class LobbyConnection;
}

// Server communication: the connection, the receive path and every message
// the client sends.
namespace modClientTCP {

State& state();

// The lobby window's connection and its socket; using them creates the lobby window.
LobbyConnection& Connection();
Socket& LobbySocket();
// The same while the lobby window exists; creates nothing.
LobbyConnection* ExistingConnection();
// For the lobby window: a new, closed connection when it comes into being,
// let go when it is unloaded.
LobbyConnection& OpenConnection();
void ReleaseConnection(LobbyConnection* connection);

// --- connection ---
void LoadServerAddress();
// With the SecureConnection preference the connection is TLS, and a server
// whose certificate is not trusted, or that does not answer TLS, is told of
// in a box here: then ConnectFailureTold() is true and the caller's own box
// about a server that is down would say the wrong thing.
bool ConnectToServer();
bool ConnectFailureTold();
// Opens Preferences when the user asked for them in that box; the caller
// shows its own window first, so Preferences come in front of it.
void ShowPreferencesIfAsked();
bool IsConnected();
// Sends one framed message while connected, then yields; drops it otherwise.
// Callers go through Send.
void SendPacket(const QString& text);
// Closes the connection and hides every window that exists.
void CloseAll();
// The status window's one-line text; creates the window, neither shows nor hides it.
void SetStatus(const QString& text);

// The connection wait itself, for one plain or TLS attempt.
enum class Security { Plain, Tls };
bool AwaitConnection(Security security);
// What the SecureConnection preference asks for.
Security SecurityChosen();
// Starts an attempt and returns at once; a secure one trusts the pinned
// certificate too.
void BeginConnection(const ServerAddress& server, Security security);
// The latest secure attempt found a certificate that nobody vouches for.
bool ServerNotTrusted();
// TLS attempts, asking the user to trust a certificate nobody vouches for.
bool ConnectSecurely();

// --- receiving ---
// One complete message from the server, without its PacketEnd (the
// connection's ReceiveData cuts them).
void HandlePacket(const QString& message);
// The messages that arrived together are handled: the windows and the
// lobby's events catch up with what they changed, once for all of them.
// `floodGoesOn`: the receive path has more waiting, after the event loop
// has turned.
void EndOfBurst(bool floodGoesOn = false);

// --- outgoing messages ---
// The one door for what the client sends: a message framed from its layout,
// written while connected and dropped otherwise. It yields after the write
// unless the caller writes straight to the socket (the games list request).
enum class Pace { Yield, NoYield };
void SendFramed(const QString& framed, Pace pace);
template <class Layout>
void Send(const Layout& message, Pace pace = Pace::Yield) {
  SendFramed(message.encode(), pace);
}

// The module's procedures, each argument in the order it goes on the wire.
void SendNewAccount(const QString& name, const QString& password, const QString& location, const QString& realName,
                    const QString& website, const QString& email, const QString& avatar, const QString& message);
void SendDeleteAccount(const QString& name, const QString& password);
void SendLogin(const QString& name, const QString& password, const QString& resumeToken = {});
// The bare user name as typed, then the login: how every login begins. The
// login's answer is handled as its origin asks.
void SendLoginHandshake(const QString& typedName, const QString& password, lobby::LoginOrigin origin,
                        const QString& resumeToken = {});
void SendSay(const QString& text);
void SendGlobal(const QString& text);
void SendBroadcast(const QString& text);
void SendEmote(const QString& text);
void SendPlayerMsg(const QString& playerName, const QString& message);
void SendAdminMsg(const QString& text);
void SendSetAccess(const QString& playerName, std::uint8_t level);
void SendKick(const QString& playerName);
void SendBan(const QString& playerName);
void SendBanList();
void SendWhosOnline();
void SendOnlineList();
void SendSetMotd(const QString& text);
void SendBanDestroy();

// --- rooms (net/Rooms.cpp), once the login's offer has been taken ---
bool RoomsTaken();
// Joins the room at `row` of the room list; nothing past the list.
void JoinListedRoom(int row);
void SendLeaveRoom(const QString& room);
void SendRoomSay(const QString& room, const QString& text);
void SendMakeRoom(const QString& room, const QString& title);
void SendCloseRoom(const QString& room);
// After a login: the rooms the user was in are joined again.
void RejoinRooms();

// --- account and login transactions ---
enum AccountActionCode : int { kCreateAccount = 0, kDeleteAccount = 1, kLogin = 2, kAutoLogin = 9 };
// Shows the status window, connects, sends one request, then switches
// windows; yields while connecting and sending. A login does not wait for
// its answer; an account request waits for the server's notice (its box
// closed), the connection's end or ten seconds, so the user learns whether it
// worked.
void AccountAction(int code);

}  // namespace modClientTCP
