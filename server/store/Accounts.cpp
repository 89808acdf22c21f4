/*
 * Reads and writes the accounts and their buddy lists through one Database, finding players by
 * NameKey of their name rather than by the spelling shown to others. Writes run in a transaction
 * whose lambda returns false to give up; where the caller needs the reason, a flag outside the
 * lambda carries it out. Most reads give an empty or zero value both for a missing row and for a
 * failed query. staffLevels is the one that tells a failure apart.
 */
#include "server/store/Accounts.h"

namespace lobbyd {
namespace {

// A null text would bind as SQL NULL; the columns hold the empty text.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

}  // namespace

std::optional<Account> Accounts::find(QStringView name) {
  QSqlQuery& q = db_.run(QStringLiteral("SELECT name, real_name, location, website, email, avatar, registered, message,"
                                        " guild, guild_rank, level, points FROM accounts WHERE name_key = ?"),
                         {NameKey(name)});
  if (!q.next()) return std::nullopt;
  Account a;
  a.name = Column(q, "name").toString();
  a.profile = {Column(q, "real_name").toString(), Column(q, "location").toString(), Column(q, "website").toString(),
               Column(q, "email").toString(),     Column(q, "avatar").toString(),   Column(q, "message").toString()};
  // Parses the ISO text that create writes, such as 2024-03-09; text in another form gives an
  // invalid QDate, not an error.
  a.registered = QDate::fromString(Column(q, "registered").toString(), Qt::ISODate);
  a.guild = Column(q, "guild").toString();
  a.guildRank = Column(q, "guild_rank").toInt();
  a.level = Column(q, "level").toInt();
  a.points = Column(q, "points").toLongLong();
  return a;
}

QByteArray Accounts::passwordHash(QStringView name) {
  QSqlQuery& q = db_.run(QStringLiteral("SELECT password_hash FROM accounts WHERE name_key = ?"), {NameKey(name)});
  // Latin-1 maps each byte to one character, so the hash comes back byte for byte as
  // setPasswordHash or create stored it.
  return q.next() ? Column(q, "password_hash").toString().toLatin1() : QByteArray();
}

bool Accounts::setPasswordHash(QStringView name, const QByteArray& passwordHash) {
  return db_.transaction([&] {
    QSqlQuery& q = db_.run(QStringLiteral("UPDATE accounts SET password_hash = ? WHERE name_key = ?"),
                           {QString::fromLatin1(passwordHash), NameKey(name)});
    // Exactly one row must change: a name without an account leaves the statement active with 0
    // rows, and that counts as a failure too.
    return q.isActive() && q.numRowsAffected() == 1;
  });
}

int Accounts::level(QStringView name) {
  QSqlQuery& q = db_.run(QStringLiteral("SELECT level FROM accounts WHERE name_key = ?"), {NameKey(name)});
  // A failed query also gives 0, so a store in trouble grants no staff rights through this call.
  return q.next() ? Column(q, "level").toInt() : 0;
}

std::optional<QHash<QString, int>> Accounts::staffLevels() {
  QSqlQuery& q = db_.run(QStringLiteral("SELECT name_key, level FROM accounts WHERE level > 0"));
  // Without this test a failed query would look like an empty hash, as if every staff member had
  // lost their level.
  if (!q.isActive()) return std::nullopt;
  QHash<QString, int> levels;
  while (q.next()) levels.insert(Column(q, "name_key").toString(), Column(q, "level").toInt());
  return levels;
}

int Accounts::count() {
  QSqlQuery& q = db_.run(QStringLiteral("SELECT COUNT(*) AS n FROM accounts"));
  return q.next() ? Column(q, "n").toInt() : 0;
}

Accounts::Created Accounts::create(const QString& name, const QByteArray& passwordHash, const Profile& profile,
                                   QDate registered) {
  bool taken = false;
  const bool done = db_.transaction([&] {
    // Looked up first so that a taken name can be told from other failures. The lookup and the
    // insert share one transaction.
    QSqlQuery& exists = db_.run(QStringLiteral("SELECT 1 FROM accounts WHERE name_key = ?"), {NameKey(name)});
    if (exists.next()) {
      taken = true;
      return false;
    }
    // The guild, its rank, the level and the points are not named here, so a new account gets the
    // table's defaults for them.
    return db_
        .run(QStringLiteral("INSERT INTO accounts (name_key, name, password_hash, real_name, location, website, email,"
                            " avatar, registered, message) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {NameKey(name), name, QString::fromLatin1(passwordHash), text(profile.realName), text(profile.location),
              text(profile.website), text(profile.email), text(profile.avatar), registered.toString(Qt::ISODate),
              text(profile.message)})
        .isActive();
  });
  if (done) return Created::Yes;
  return taken ? Created::NameTaken : Created::Failed;
}

bool Accounts::remove(QStringView name) {
  const QString key = NameKey(name);
  return db_.transaction([&] {
    QSqlQuery& gone = db_.run(QStringLiteral("DELETE FROM accounts WHERE name_key = ?"), {key});
    // The account row goes first, so an unknown name stops here before the other tables are
    // touched.
    if (!gone.isActive() || gone.numRowsAffected() != 1) return false;
    // The key is bound twice to clear both the account's own list and its entries on other
    // players' lists. If either delete fails, the lambda returns false and the removal is given up
    // as a whole.
    return db_.run(QStringLiteral("DELETE FROM buddies WHERE owner_key = ? OR buddy_key = ?"), {key, key}).isActive() &&
           db_.run(QStringLiteral("DELETE FROM chat_history WHERE author_key = ?"), {key}).isActive();
  });
}

bool Accounts::setLevel(QStringView name, int level) {
  return db_.transaction([&] {
    QSqlQuery& q = db_.run(QStringLiteral("UPDATE accounts SET level = ? WHERE name_key = ?"), {level, NameKey(name)});
    // Setting the level an account already has still succeeds, because SQLite and PostgreSQL count
    // the rows matched, not the values changed.
    return q.isActive() && q.numRowsAffected() == 1;
  });
}

Accounts::BuddyAdded Accounts::addBuddy(QStringView owner, QStringView buddy) {
  bool already = false;
  const bool done = db_.transaction([&] {
    QSqlQuery& q = db_.run(QStringLiteral("INSERT INTO buddies VALUES (?, ?) ON CONFLICT DO NOTHING"),
                           {NameKey(owner), NameKey(buddy)});
    // With ON CONFLICT DO NOTHING a duplicate is no error: the statement is active with 0 rows,
    // which means Already. An inactive statement leaves the flag false and ends as Failed.
    already = q.isActive() && q.numRowsAffected() == 0;
    return q.isActive() && !already;
  });
  if (done) return BuddyAdded::Yes;
  return already ? BuddyAdded::Already : BuddyAdded::Failed;
}

Accounts::BuddyRemoved Accounts::removeBuddy(QStringView owner, QStringView buddy) {
  bool absent = false;
  const bool done = db_.transaction([&] {
    QSqlQuery& q = db_.run(QStringLiteral("DELETE FROM buddies WHERE owner_key = ? AND buddy_key = ?"),
                           {NameKey(owner), NameKey(buddy)});
    // The delete ran but matched nothing: that is NotThere, and only a statement that did not run
    // is Failed.
    absent = q.isActive() && q.numRowsAffected() == 0;
    return q.isActive() && !absent;
  });
  if (done) return BuddyRemoved::Yes;
  return absent ? BuddyRemoved::NotThere : BuddyRemoved::Failed;
}

QStringList Accounts::buddies(QStringView owner) {
  QStringList out;
  // The buddies table holds keys only, so the join supplies the names as spelled; an entry whose
  // account is missing drops out.
  QSqlQuery& q = db_.run(QStringLiteral("SELECT accounts.name AS name FROM buddies JOIN accounts"
                                        " ON accounts.name_key = buddies.buddy_key WHERE buddies.owner_key = ?"
                                        " ORDER BY accounts.name_key"),
                         {NameKey(owner)});
  while (q.next()) out.append(Column(q, "name").toString());
  return out;
}

QStringList Accounts::buddyOwners(QStringView buddy) {
  QStringList out;
  // Joined on the owner's side, the reverse of buddies(), and without ORDER BY, so callers cannot
  // count on an order.
  QSqlQuery& q = db_.run(QStringLiteral("SELECT accounts.name AS name FROM buddies JOIN accounts"
                                        " ON accounts.name_key = buddies.owner_key WHERE buddies.buddy_key = ?"),
                         {NameKey(buddy)});
  while (q.next()) out.append(Column(q, "name").toString());
  return out;
}

}  // namespace lobbyd
