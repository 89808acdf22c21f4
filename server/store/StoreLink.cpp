/*
 * Drives reconnection with a one-shot timer: each failed attempt arms the next, and a success
 * resets the delays.
 */
#include "server/store/StoreLink.h"

namespace lobbyd {

StoreLink::StoreLink(Database& db, Backoff backoff, QObject* parent) : QObject(parent), db_(db), backoff_(backoff) {
  retry_.setSingleShot(true);
  connect(&retry_, &QTimer::timeout, this, &StoreLink::tryNow);
  db_.setLostHandler([this] {
    backoff_.reset();
    emit lost();
    scheduleTry();
  });
}

void StoreLink::scheduleTry() { retry_.start(backoff_.next()); }

void StoreLink::tryNow() {
  // A try asked for while connected ends here, so restored() is emitted only after an actual
  // reconnect.
  if (db_.healthy()) return;
  retry_.stop();
  if (!db_.reconnect()) return scheduleTry();
  backoff_.reset();
  emit restored();
}

}  // namespace lobbyd
