#pragma once

#include "server/store/Database.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace lobbyd {

// What a player tells about themself when creating an account.
struct Profile {
  QString realName;
  QString location;
  QString website;
  QString email;
  QString avatar;
  QString message;
};

struct Account {
  QString name;  // as the player wrote it
  Profile profile;
  QDate registered;
  QString guild;
  int guildRank = 0;
  int level = 0;  // staff level 0 to 4
  qint64 points = 0;
};

inline constexpr int kMaxLevel = 4;

// The accounts and their buddy lists.
class Accounts {
 public:
  explicit Accounts(Database& db) : db_(db) {}

  std::optional<Account> find(QStringView name);
  // The stored crypto_pwhash text; empty when there is no such account.
  QByteArray passwordHash(QStringView name);
  bool setPasswordHash(QStringView name, const QByteArray& passwordHash);
  // The staff level, read afresh: 0 for a missing account.
  int level(QStringView name);
  // Every account above level 0, by name key; nothing when the store
  // cannot say.
  std::optional<QHash<QString, int>> staffLevels();
  int count();

  enum class Created { Yes, NameTaken, Failed };
  Created create(const QString& name, const QByteArray& passwordHash, const Profile& profile, QDate registered);
  // Removes the account and every buddy entry naming it.
  bool remove(QStringView name);
  bool setLevel(QStringView name, int level);

  enum class BuddyAdded { Yes, Already, Failed };
  BuddyAdded addBuddy(QStringView owner, QStringView buddy);
  enum class BuddyRemoved { Yes, NotThere, Failed };
  BuddyRemoved removeBuddy(QStringView owner, QStringView buddy);
  // The owner's buddies as their accounts spell them, by name.
  QStringList buddies(QStringView owner);
  // The accounts that have `buddy` on their list.
  QStringList buddyOwners(QStringView buddy);

 private:
  Database& db_;
};

}  // namespace lobbyd
