/*
 * Creates and deletes accounts at a client's request. Both handlers work in two halves: checks
 * that can answer at once, then a password job whose callback does the work in the store and sends
 * the answer. The client may be gone by then, so the callbacks hold its connection in a QPointer
 * and reply through answer(). Each job is given one callback for its result and one for the busy
 * case, and a job that could not be queued is answered on the spot.
 */
#include "core/Texts.h"
#include "server/net/Connection.h"
#include "server/protocol/Buddies.h"
#include "server/protocol/Context.h"
#include "server/protocol/Handlers.h"
#include "server/protocol/PasswordJobs.h"

#include <QPointer>

#include <optional>

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

constexpr qsizetype kMaxNameLength = 20;  // the client keeps names in 20 characters
constexpr qsizetype kMaxPasswordLength = 128;
constexpr qsizetype kMaxFieldLength = 200;

// Names show in lists and are typed after "!" and "/kick ": no spaces, no
// punctuation that reads as a command.
std::optional<QString> nameProblem(QStringView name) {
  if (name.isEmpty() || name.size() > kMaxNameLength)
    return u"A user name has 1 to %1 characters."_s.arg(kMaxNameLength);
  for (const QChar c : name) {
    // c is one UTF-16 unit, so a letter outside the basic plane arrives as two surrogates and is
    // refused. "Ann.1" passes, "Ann 1" does not.
    if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.')
      return u"A user name holds only letters, digits, \"_\", \"-\" and \".\"."_s;
  }
  return std::nullopt;
}

// Returns the first problem found, in the order name, password, profile, or nothing when the
// request is acceptable. Profile entries may be empty.
std::optional<QString> problem(const QString& name, const QString& password, const Profile& profile) {
  if (auto p = nameProblem(name)) return p;
  if (password.isEmpty() || password.size() > kMaxPasswordLength)
    return u"A password has 1 to %1 characters."_s.arg(kMaxPasswordLength);
  for (const QString* f :
       {&profile.realName, &profile.location, &profile.website, &profile.email, &profile.avatar, &profile.message}) {
    if (f->size() > kMaxFieldLength) return u"Each profile entry has at most %1 characters."_s.arg(kMaxFieldLength);
    // Profiles are shown to other players: no line breaks or other controls.
    if (Texts::HasControls(*f)) return u"A profile entry holds no line breaks or control characters."_s;
  }
  return std::nullopt;
}

// The answer to a request goes to its connection if it is still there: the
// client may close right after asking for a new account. Every request gets
// exactly one answer.
void answer(Context& context, const QPointer<Connection>& connection, const QString& text, Out::Window window) {
  // The QPointer is null once the connection is destroyed; the lobby check also drops one that
  // still exists but is no longer in the lobby.
  if (connection && context.lobby.find(connection)) connection->send(Out::PlainMsg(text, window));
}

const QString kBusy = u"The server is busy. Please try again in a moment."_s;
const QString kCannotCheck = u"The server cannot check this account now. Please try again later."_s;

}  // namespace

// The registration date is the server's, not the client's.
void CreateAccount(Context& context, Session& session, const protocol::client::NewAccount& request) {
  const QString& name = request.name;
  const QString& password = request.password;
  const Profile profile{.realName = request.realName,
                        .location = request.location,
                        .website = request.website,
                        .email = request.email,
                        .avatar = request.avatar,
                        .message = request.message};
  QPointer<Connection> connection = session.connection;
  // say captures this function's locals by reference, so it serves only until the function
  // returns. The job's callbacks capture copies and call answer() themselves.
  const auto say = [&](const QString& text) { answer(context, connection, text, Out::Window::NewAccount); };
  if (auto p = problem(name, password, profile)) return say(*p);
  if (!context.store.up()) return say(kCannotCheck);
  const std::optional<bool> banned = context.store.lobbyData.isBanned(name);
  // An empty optional means the ban could not be looked up, which must not pass for "not banned".
  // The request ends here, and up() only picks the wording.
  if (!banned)
    return say(context.store.up() ? u"The account could not be created. Please try again later."_s : kCannotCheck);
  // A banned name gets the same answer as a taken one, so the reply does not show which it was.
  if (*banned || context.store.accounts.find(name))
    return say(u"The name %1 is taken. Please choose another."_s.arg(name));
  if (session.hashing) return say(kBusy);
  // Asked last, after the checks that can refuse for other reasons, so a bad name or a busy
  // session does not touch the address's allowance. From here on, the busy paths must call
  // creationNotAttempted().
  if (!context.sessions.mayCreateAccount(session.address)) {
    context.clientLog(session, u"creation refused"_s,
                      u"account creation refused for %1: too many"_s.arg(session.address));
    return say(u"Too many accounts have been created from your address. Please try again in a few minutes."_s);
  }
  const bool queued = HashNewPassword(
      context, session, password,
      [&context, connection, name, profile](Session*, const QByteArray& hash) {
        // An empty hash means hashing failed, and it must not reach the store as a password. The
        // name may also have been taken while the job waited, so create() can still report
        // NameTaken after the earlier check passed.
        const Accounts::Created created =
            hash.isEmpty() ? Accounts::Created::Failed
                           : context.store.accounts.create(name, hash, profile, QDate::currentDate());
        switch (created) {
          case Accounts::Created::Yes:
            context.log.write(u"account created %1"_s.arg(name));
            return answer(context, connection, u"The account %1 has been created. You can log in now."_s.arg(name),
                          Out::Window::Login);
          case Accounts::Created::NameTaken:
            return answer(context, connection, u"The name %1 is taken. Please choose another."_s.arg(name),
                          Out::Window::NewAccount);
          case Accounts::Created::Failed:
            context.log.write(u"account %1 could not be created"_s.arg(name));
            return answer(
                context, connection,
                context.store.up() ? u"The account could not be created. Please try again later."_s : kCannotCheck,
                Out::Window::NewAccount);
        }
      },
      [&context, connection, address = session.address](Session*) {
        // The address was copied into the callback because the session may be gone when it runs.
        context.sessions.creationNotAttempted(address);
        answer(context, connection, kBusy, Out::Window::NewAccount);
      });
  if (queued) return;
  // Nothing was queued, so the attempt is given back and answered here. This relies on neither
  // callback running when HashNewPassword() returns false; otherwise the client would get two
  // answers.
  context.sessions.creationNotAttempted(session.address);
  say(kBusy);
}

// Its password is a guess like a login's.
void DeleteAccount(Context& context, Session& session, const protocol::client::DeleteAccount& request) {
  const QString& name = request.name;
  QPointer<Connection> connection = session.connection;
  const QString refused = u"Wrong user name or password: no account was deleted."_s;
  if (name.isEmpty()) return answer(context, connection, refused, Out::Window::DeleteAccount);
  if (!context.store.up()) return answer(context, connection, kCannotCheck, Out::Window::DeleteAccount);
  QByteArray hash = context.store.accounts.passwordHash(name);
  // An empty hash can mean no such account or a store that failed during the lookup. Only the
  // second is reported as such; the first goes on as an unknown name.
  if (hash.isEmpty() && !context.store.up())
    return answer(context, connection, kCannotCheck, Out::Window::DeleteAccount);
  // A name without an account costs a guess and a hash like one with.
  const bool known = !hash.isEmpty();
  // The job runs against the decoy, and its outcome ends in the same refusal as a wrong password.
  if (!known) hash = context.passwords.hasher.decoy();
  const bool queued = VerifyPassword(
      context, session, name, hash, request.password,
      [&context, connection, name, refused, known](Session*, bool ok) {
        // known is tested as well as ok, so that even a match with the decoy deletes nothing.
        if (!ok || !known) return answer(context, connection, refused, Out::Window::DeleteAccount);
        // From here on the name is the one the store returns, not the one typed. If the account
        // vanished while the job waited, stored is empty and the request fails below.
        const QString stored = context.store.accounts.find(name).value_or(Account{}).name;
        // The owners are read before the removal, while the account is still there to look up;
        // their lists are sent at the end, once it is gone.
        const QStringList owners = context.store.accounts.buddyOwners(stored);
        if (stored.isEmpty() || !context.store.accounts.remove(stored))
          return answer(context, connection, context.store.up() ? u"The account could not be deleted."_s : kCannotCheck,
                        Out::Window::DeleteAccount);
        context.log.write(u"account deleted %1"_s.arg(stored));
        // If the account's own session asked, it is logged out and gets only the answer. Otherwise
        // endSessionOf() is called with a notice, also when findOnline() gives no session, and the
        // requester gets the answer separately.
        Session* online = context.lobby.findOnline(stored);
        if (online && online->connection == connection) context.sessions.logOut(*online, u"account deleted"_s);
        answer(context, connection, u"The account %1 has been deleted."_s.arg(stored), Out::Window::Login);
        if (!online || online->connection != connection)
          context.delivery.endSessionOf(stored, u"Your account %1 has been deleted."_s.arg(stored));
        SendBuddyLists(context, owners);
      },
      [&context, connection](Session*) { answer(context, connection, kBusy, Out::Window::DeleteAccount); });
  if (!queued) answer(context, connection, kBusy, Out::Window::DeleteAccount);
}

}  // namespace lobbyd
