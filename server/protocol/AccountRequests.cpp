#include "core/Texts.h"
#include "server/Server.h"
#include "server/net/Connection.h"
#include "server/protocol/Handlers.h"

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
    if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.')
      return u"A user name holds only letters, digits, \"_\", \"-\" and \".\"."_s;
  }
  return std::nullopt;
}

std::optional<QString> problem(const QString& name, const QString& password, const Profile& profile) {
  if (auto p = nameProblem(name)) return p;
  if (password.isEmpty() || password.size() > kMaxPasswordLength)
    return u"A password has 1 to %1 characters."_s.arg(kMaxPasswordLength);
  for (const QString* f :
       {&profile.realName, &profile.location, &profile.website, &profile.email, &profile.avatar, &profile.message}) {
    if (f->size() > kMaxFieldLength) return u"Each profile entry has at most %1 characters."_s.arg(kMaxFieldLength);
  }
  return std::nullopt;
}

// The answer to a request goes to its connection if it is still there: the
// client closes right after asking for a new account.
void answer(Server& server, const QPointer<Connection>& connection, const QString& text, Out::Window window) {
  if (connection && server.lobby().find(connection)) connection->send(Out::PlainMsg(text, window));
}

bool startHashing(Server& server, Session& session) {
  if (session.hashing || server.hasher().pending() >= server.config().maxPendingHashes) {
    session.connection->send(Out::PlainMsg(u"The server is busy. Please try again in a moment."_s, Out::Window::None));
    return false;
  }
  session.hashing = true;
  return true;
}

void doneHashing(Server& server, const QPointer<Connection>& connection) {
  if (Session* s = connection ? server.lobby().find(connection) : nullptr) s->hashing = false;
}

}  // namespace

// newfaccountied: name, password, location, real name, website, e-mail,
// avatar, the client's date, message. The registration date is the server's.
void CreateAccount(Server& server, Session& session, const QStringList& f) {
  const QString name = Texts::Trimmed(f.value(1));
  const QString password = f.value(2);
  const Profile profile{f.value(4), f.value(3), f.value(5), f.value(6), f.value(7), f.value(9)};
  QPointer<Connection> connection = session.connection;
  if (auto p = problem(name, password, profile)) return answer(server, connection, *p, Out::Window::NewAccount);
  if (server.accounts().find(name) || server.lobbyData().isBanned(name))
    return answer(server, connection, u"The name %1 is taken. Please choose another."_s.arg(name),
                  Out::Window::NewAccount);
  if (!startHashing(server, session)) return;
  server.hasher().hash(password, &server, [&server, connection, name, profile](const QByteArray& hash) {
    doneHashing(server, connection);
    const Accounts::Created created = hash.isEmpty()
                                          ? Accounts::Created::Failed
                                          : server.accounts().create(name, hash, profile, QDate::currentDate());
    switch (created) {
      case Accounts::Created::Yes:
        server.log().write(u"account created %1"_s.arg(name));
        return answer(server, connection, u"The account %1 has been created. You can log in now."_s.arg(name),
                      Out::Window::Login);
      case Accounts::Created::NameTaken:
        return answer(server, connection, u"The name %1 is taken. Please choose another."_s.arg(name),
                      Out::Window::NewAccount);
      case Accounts::Created::Failed:
        server.log().write(u"account %1 could not be created"_s.arg(name));
        return answer(server, connection, u"The account could not be created. Please try again later."_s,
                      Out::Window::NewAccount);
    }
  });
}

// delimaccounted: name, password.
void DeleteAccount(Server& server, Session& session, const QStringList& f) {
  const QString name = Texts::Trimmed(f.value(1));
  const QByteArray hash = server.accounts().passwordHash(name);
  QPointer<Connection> connection = session.connection;
  const QString refused = u"Wrong user name or password: no account was deleted."_s;
  if (name.isEmpty() || hash.isEmpty()) return answer(server, connection, refused, Out::Window::DeleteAccount);
  if (!startHashing(server, session)) return;
  server.hasher().verify(hash, f.value(2), &server, [&server, connection, name, refused](bool ok) {
    doneHashing(server, connection);
    if (!ok) return answer(server, connection, refused, Out::Window::DeleteAccount);
    const QString stored = server.accounts().find(name).value_or(Account{}).name;
    if (stored.isEmpty() || !server.accounts().remove(stored))
      return answer(server, connection, u"The account could not be deleted."_s, Out::Window::DeleteAccount);
    server.log().write(u"account deleted %1"_s.arg(stored));
    Session* online = server.lobby().findOnline(stored);
    if (online && online->connection == connection) server.logOut(*online, u"account deleted"_s);
    answer(server, connection, u"The account %1 has been deleted."_s.arg(stored), Out::Window::Login);
    if (online && online->connection != connection)
      server.endSession(*online, u"Your account %1 has been deleted."_s.arg(stored));
  });
}

}  // namespace lobbyd
