/*
 * Keeps a player's buddy list in step with the account store and shows it to their client. Adding
 * and removing change the stored list under the session's own name, then send the whole list
 * again, so the client needs no separate update for one entry. The same list goes out again to
 * online owners when someone they list changes state.
 */
#include "server/protocol/Buddies.h"

#include "core/Texts.h"
#include "server/net/Connection.h"
#include "server/protocol/Context.h"
#include "server/protocol/Handlers.h"

namespace lobbyd {

using namespace Qt::StringLiterals;

void SendBuddyList(Context& context, Session& session) {
  QList<Out::BuddyEntry> entries;
  // The names come from the store and the online state from the cluster at the moment of sending;
  // neither is kept in the session.
  for (const QString& name : context.store.accounts.buddies(session.name))
    entries.append({name, context.cluster().player(name).has_value()});
  session.connection->send(Out::BuddyList(entries));
}

void SendBuddyLists(Context& context, const QStringList& owners) {
  for (const QString& owner : owners) {
    // Owners without an online session in this lobby object are skipped.
    if (Session* s = context.lobby.findOnline(owner)) SendBuddyList(context, *s);
  }
}

void TellBuddyOwners(Context& context, const QString& name) {
  SendBuddyLists(context, context.store.accounts.buddyOwners(name));
}

void AddBuddy(Context& context, Session& session, const protocol::client::AddBuddy& request) {
  const auto buddy = NamedAccount(context, session, request.player);
  if (!buddy) return;
  // Compares the stored account name, not the typed one, and ignores case: "anna" asking for
  // "Anna" is refused before the store is touched.
  if (buddy->name.compare(session.name, Qt::CaseInsensitive) == 0)
    return context.notice(session, u"You cannot add yourself to your buddy list."_s, Out::Colour::Error);
  switch (context.store.accounts.addBuddy(session.name, buddy->name)) {
    case Accounts::BuddyAdded::Yes:
      context.notice(session, u"%1 is now on your buddy list."_s.arg(buddy->name));
      return SendBuddyList(context, session);
    case Accounts::BuddyAdded::Already:
      return context.notice(session, u"%1 is already on your buddy list."_s.arg(buddy->name));
    case Accounts::BuddyAdded::Failed:
      return context.notice(session, u"Your buddy list could not be changed."_s, Out::Colour::Error);
  }
}

void RemoveBuddy(Context& context, Session& session, const QString& typedName) {
  const QString name = Texts::Trimmed(typedName);
  if (name.isEmpty())
    return context.notice(session, u"Name a player to take off your buddy list."_s, Out::Colour::Error);
  // The lookup only supplies the spelling to show. The removal goes by the typed name, so an entry
  // whose account cannot be found can still be asked for and taken off.
  const std::optional<Account> account = context.store.accounts.find(name);
  const QString shown = account ? account->name : name;
  switch (context.store.accounts.removeBuddy(session.name, name)) {
    case Accounts::BuddyRemoved::Yes:
      context.notice(session, u"%1 is no longer on your buddy list."_s.arg(shown));
      return SendBuddyList(context, session);
    case Accounts::BuddyRemoved::NotThere:
      return context.notice(session, u"%1 is not on your buddy list."_s.arg(shown), Out::Colour::Error);
    case Accounts::BuddyRemoved::Failed:
      return context.notice(session, u"Your buddy list could not be changed."_s, Out::Colour::Error);
  }
}

}  // namespace lobbyd
