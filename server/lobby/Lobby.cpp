#include "server/lobby/Lobby.h"

#include "server/net/Connection.h"
#include "server/store/Database.h"

#include <QSet>

#include <algorithm>

namespace lobbyd {

Session& Lobby::add(Connection* connection, FloodSettings flood) {
  auto session = std::make_shared<Session>(connection, flood);
  sessions_.insert(connection, session);
  return *session;
}

void Lobby::remove(Connection* connection) {
  if (Session* session = find(connection)) logOut(*session);
  sessions_.remove(connection);
}

Session* Lobby::find(const Connection* connection) const {
  const auto it = sessions_.constFind(connection);
  return it == sessions_.cend() ? nullptr : it->get();
}

Session* Lobby::findOnline(QStringView name) const { return online_.value(NameKey(name)); }

void Lobby::logIn(Session& session, const QString& name) {
  QSet<int> used;
  for (const Session* s : std::as_const(online_)) used.insert(s->index);
  int index = 1;
  while (used.contains(index)) ++index;
  session.state = Session::State::LoggedIn;
  session.name = name;
  session.index = index;
  session.since = QDateTime::currentDateTimeUtc();
  online_.insert(NameKey(name), &session);
}

void Lobby::logOut(Session& session) {
  if (!session.loggedIn()) return;
  online_.remove(NameKey(session.name));
  session.state = Session::State::Connected;
  session.index = 0;
  session.away = false;
  session.awayReason.clear();
  session.prompts.clear();
}

QList<Session*> Lobby::online() const {
  QList<Session*> out = online_.values();
  std::sort(out.begin(), out.end(), [](const Session* a, const Session* b) { return a->index < b->index; });
  return out;
}

void Lobby::sendToOnline(const QByteArray& message) const {
  for (Session* s : std::as_const(online_)) s->connection->send(message);
}

}  // namespace lobbyd
