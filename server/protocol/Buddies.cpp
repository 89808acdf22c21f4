#include "server/protocol/Buddies.h"

#include "core/Texts.h"
#include "server/Server.h"
#include "server/net/Connection.h"
#include "server/protocol/Handlers.h"

namespace lobbyd {

using namespace Qt::StringLiterals;

void SendBuddyList(Server& server, Session& session) {
  QList<Out::BuddyEntry> entries;
  for (const QString& name : server.accounts().buddies(session.name))
    entries.append({name, server.cluster().player(name).has_value()});
  session.connection->send(Out::BuddyList(entries));
}

void SendBuddyLists(Server& server, const QStringList& owners) {
  for (const QString& owner : owners) {
    if (Session* s = server.lobby().findOnline(owner)) SendBuddyList(server, *s);
  }
}

void TellBuddyOwners(Server& server, const QString& name) {
  SendBuddyLists(server, server.accounts().buddyOwners(name));
}

// friendsrcool: the player to add.
void AddBuddy(Server& server, Session& session, const QStringList& f) {
  const auto buddy = NamedAccount(server, session, Texts::Trimmed(f.value(1)));
  if (!buddy) return;
  if (buddy->name.compare(session.name, Qt::CaseInsensitive) == 0)
    return server.notice(session, u"You cannot add yourself to your buddy list."_s, Out::Colour::Error);
  switch (server.accounts().addBuddy(session.name, buddy->name)) {
    case Accounts::BuddyAdded::Yes:
      server.notice(session, u"%1 is now on your buddy list."_s.arg(buddy->name));
      return SendBuddyList(server, session);
    case Accounts::BuddyAdded::Already:
      return server.notice(session, u"%1 is already on your buddy list."_s.arg(buddy->name));
    case Accounts::BuddyAdded::Failed:
      return server.notice(session, u"Your buddy list could not be changed."_s, Out::Colour::Error);
  }
}

// The player to take off the list, typed after /unbuddy.
void RemoveBuddy(Server& server, Session& session, const QStringList& f) {
  const QString name = Texts::Trimmed(f.value(1));
  if (name.isEmpty())
    return server.notice(session, u"Name a player to take off your buddy list."_s, Out::Colour::Error);
  const std::optional<Account> account = server.accounts().find(name);
  const QString shown = account ? account->name : name;
  switch (server.accounts().removeBuddy(session.name, name)) {
    case Accounts::BuddyRemoved::Yes:
      server.notice(session, u"%1 is no longer on your buddy list."_s.arg(shown));
      return SendBuddyList(server, session);
    case Accounts::BuddyRemoved::NotThere:
      return server.notice(session, u"%1 is not on your buddy list."_s.arg(shown), Out::Colour::Error);
    case Accounts::BuddyRemoved::Failed:
      return server.notice(session, u"Your buddy list could not be changed."_s, Out::Colour::Error);
  }
}

}  // namespace lobbyd
