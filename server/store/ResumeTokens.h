#pragma once

#include "server/store/Database.h"

#include <QString>

namespace lobbyd {

// One-use tokens that let a player a restarting server sends away log in
// again on any server of the lobby without their password. Only a token's
// SHA-256 is stored: a copy of the table logs nobody in. Times are the
// database's, so every server agrees on when a token expires.
class ResumeTokens {
 public:
  static constexpr qint64 kLifeMs = 2 * 60 * 1000;

  explicit ResumeTokens(Database& db) : db_(db) {}

  // A new token for the account, 192 random bits as hex; empty when it
  // could not be stored.
  QString issue(const QString& name);
  // True once for a token issued to this account that has not expired.
  bool redeem(const QString& name, const QString& token);
  // Forgets expired tokens.
  void prune();

 private:
  Database& db_;
};

}  // namespace lobbyd
