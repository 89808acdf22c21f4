#pragma once

#include "server/store/Backoff.h"
#include "server/store/Database.h"

#include <QObject>
#include <QTimer>

namespace lobbyd {

// Keeps the database connection coming back: once it is lost, tries to
// connect again after 0.5 s, then after twice as long each time, at most
// every 10 s, until it succeeds.
class StoreLink : public QObject {
  Q_OBJECT

 public:
  StoreLink(Database& db, Backoff backoff = Backoff(500, 10'000), QObject* parent = nullptr);
  ~StoreLink() override { db_.setLostHandler({}); }

  bool up() const { return db_.healthy(); }
  // Tries at once instead of at the next planned time.
  void tryNow();

 signals:
  void lost();
  // Connected again; what belonged to the old connection (notification
  // subscriptions) must be made again.
  void restored();

 private:
  void scheduleTry();

  Database& db_;
  Backoff backoff_;
  QTimer retry_;
};

}  // namespace lobbyd
