/*
 * Small helpers the handlers share for answering one session, logging its requests and changing a
 * staff level.
 */
#include "server/protocol/Context.h"

#include "server/net/Connection.h"

namespace lobbyd {

void Context::notice(Session& session, const QString& text, Out::Colour colour) const {
  session.connection->send(Out::ChatLine(Out::Chat::Say, text, colour));
}

void Context::clientLog(const Session& session, const QString& kind, const QString& event) const {
  log.fromClient(session.address, kind, event, now());
}

bool Context::setLevel(const QString& name, int level, const Session* from) const {
  // The store goes first: if it fails, no session is given a level that was not kept.
  if (!store.accounts.setLevel(name, level)) return false;
  delivery.levelChanged(name, level, from);
  return true;
}

}  // namespace lobbyd
