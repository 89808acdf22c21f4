/*
 * Takes a client from a login request to a place in the lobby. Login refuses what can be judged
 * without the password, then queues the password check and parks the session in Verifying until
 * the answer arrives. The callback puts the session back to Connected and calls refuse or admit;
 * admit reads the account again, claims the name through context.sessions and only then lets
 * welcome send the opening messages. Every refusal goes through refuse, so each is counted, logged
 * and answered with an alert.
 */
#include "core/BuildSettings.h"
#include "core/Texts.h"
#include "server/net/Connection.h"
#include "server/protocol/Buddies.h"
#include "server/protocol/Context.h"
#include "server/protocol/Features.h"
#include "server/protocol/Handlers.h"
#include "server/protocol/PasswordJobs.h"

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

QString wrongClient() {
  return u"This server needs the Vintrel client, version %1.%2.%3. Please use that client to log in."_s
      .arg(BuildSettings::kVersionMajor)
      .arg(BuildSettings::kVersionMinor)
      .arg(BuildSettings::kVersionRevision);
}

// Changes no session state itself: the callbacks put the session back to Connected before calling
// it, so the player can try again. The reason goes to the log and to the player alike.
void refuse(Context& context, Session& session, const QString& name, const QString& reason,
            LoginCounts::Result result = LoginCounts::Result::Refused) {
  context.logins.count(result);
  // One arg call with all the values fills the places in a single pass, so a "%2" typed as part of
  // a name stays as it is.
  context.clientLog(session, u"login refused"_s,
                    u"login refused for %1 from %2: %3"_s.arg(name, session.connection->peer(), reason));
  session.connection->send(Out::AlertMsg(reason));
}

// Needs a session that logIn has accepted, as admit ensures. The other players are told last,
// after the newcomer's own messages have been sent.
void welcome(Context& context, Session& session, const Account& account) {
  const LobbyFacts& facts = context.facts;
  Connection& c = *session.connection;
  c.send(Out::MaxInfo(facts.serverName, facts.maxPlayers, facts.maxRooms, 0));
  c.send(Out::LoginOk(session.index, account, OfferedFeatures(facts)));
  c.send(Out::News(context.store.lobbyData.motd()));
  const QList<Room> rooms = context.store.lobbyData.rooms();
  // The position is the index in the stored list; the player count sent here is 0 whatever the
  // room holds.
  for (int i = 0; i < rooms.size(); ++i) c.send(Out::RoomData(rooms[i], i, 0));
  c.send(Out::PlainMsg(u"Welcome to %1, %2!"_s.arg(facts.serverName, session.name), Out::Window::None));
  SendBuddyList(context, session);
  context.delivery.announce(session.name);
}

const QString kCannotCheck = u"The server cannot check this account now. Please try again later."_s;
// Used for an unknown name and for a wrong password alike, so the answer does not tell which it
// was.
const QString kWrong = u"Wrong user name or password."_s;

// Why the account may not be online now, if it may not: banned, deleted,
// or the store cannot say. A check that fails refuses: an error must never
// let a banned account in.
std::optional<QString> barred(Context& context, const QString& name) {
  const std::optional<bool> banned = context.store.lobbyData.isBanned(name);
  if (!banned) {
    context.log.write(u"login of %1 refused: the ban check failed"_s.arg(name));
    return kCannotCheck;
  }
  if (*banned) return u"This account is banned from %1."_s.arg(context.facts.serverName);
  // An empty hash can mean a deleted account or a failed read. Asking store.up() after the read
  // tells them apart.
  if (context.store.accounts.passwordHash(name).isEmpty()) return context.store.up() ? kWrong : kCannotCheck;
  return std::nullopt;
}

// Everything but the password, which has just been verified.
void admit(Context& context, Session& session, const QString& typedName) {
  // Time has passed while the password was checked, so the account is read anew. From here on the
  // stored spelling of the name is used, not the typed one.
  const std::optional<Account> account = context.store.accounts.find(typedName);
  if (!account) return refuse(context, session, typedName, context.store.up() ? kWrong : kCannotCheck);
  if (const std::optional<QString> why = barred(context, account->name))
    return refuse(context, session, account->name, *why);
  if (context.lobby.findOnline(account->name))
    return refuse(context, session, account->name, u"This account is already logged in."_s);
  if (context.lobby.full())
    return refuse(context, session, account->name, u"The lobby is full. Please try again later."_s);
  // The claim can still answer AlreadyOnline although findOnline found nobody. Before it there is
  // nothing to undo; once it says Yes, a refusal must log the session out first.
  switch (context.sessions.logIn(session, *account)) {
    case Cluster::Claim::Yes:
      break;
    case Cluster::Claim::AlreadyOnline:
      return refuse(context, session, account->name, u"This account is already logged in."_s);
    case Cluster::Claim::Failed:
      return refuse(context, session, account->name, kCannotCheck);
  }
  // A ban or deletion on another server may have landed between the check
  // and the claim; from the claim on, its end of session finds this one.
  if (const std::optional<QString> why = barred(context, account->name)) {
    // Gives the claim back before the refusal, or the name would stay taken by a session that was
    // never welcomed.
    context.sessions.logOut(session, u"banned or deleted while logging in"_s);
    return refuse(context, session, account->name, *why);
  }
  context.logins.count(LoginCounts::Result::Ok);
  context.log.write(u"login %1 (#%2) from %3"_s.arg(account->name).arg(session.index).arg(session.connection->peer()));
  welcome(context, session, *account);
}

}  // namespace

void Login(Context& context, Session& session, const protocol::client::Login& login, QStringView bareName) {
  // A second request while the password is being checked is dropped without an answer; only a
  // logged-in session gets the alert.
  if (session.state != Session::State::Connected) {
    if (session.loggedIn()) session.connection->send(Out::AlertMsg(u"You are already logged in."_s));
    return;
  }
  const QString& name = login.name;
  const QString& password = login.password;
  if (Texts::TrimSpaces(bareName) != name || !login.fromOurClient())
    return refuse(context, session, name, wrongClient());
  if (name.isEmpty() || password.isEmpty())
    return refuse(context, session, name, u"Please enter your user name and password."_s);
  if (!context.sessions.acceptingLogins()) return refuse(context, session, name, kCannotCheck);
  QByteArray hash = context.store.accounts.passwordHash(name);
  if (hash.isEmpty() && !context.store.up()) return refuse(context, session, name, kCannotCheck);
  // A name without an account costs a guess and a hash like one with.
  const bool known = !hash.isEmpty();
  if (!known) hash = context.passwords.hasher.decoy();

  // The callbacks run after Login has returned, so the name is captured by value and the session
  // comes in as an argument.
  const auto busy = [&context, name](Session& s) {
    refuse(context, s, name, u"The server is busy. Please try again in a moment."_s, LoginCounts::Result::Throttled);
  };
  const bool queued = VerifyPassword(
      context, session, name, hash, password,
      [&context, name, known](Session* s, bool ok) {
        if (!s || s->state != Session::State::Verifying) return;  // gone meanwhile
        s->state = Session::State::Connected;
        // Testing known as well means that even a password matching the decoy logs nobody in.
        if (!ok || !known) return refuse(context, *s, name, kWrong);
        admit(context, *s, name);
      },
      [busy](Session* s) {
        if (!s || s->state != Session::State::Verifying) return;
        s->state = Session::State::Connected;
        busy(*s);
      });
  if (!queued) return busy(session);
  // The callbacks ignore a session that is not Verifying, so this relies on neither running before
  // VerifyPassword returns.
  session.state = Session::State::Verifying;
}

}  // namespace lobbyd
