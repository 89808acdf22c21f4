#include "server/store/Accounts.h"

namespace lobbyd {
namespace {

// A null text would bind as SQL NULL; the columns hold the empty text.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

}  // namespace

std::optional<Account> Accounts::find(QStringView name) {
  QSqlQuery q = db_.run(QStringLiteral("SELECT name, real_name, location, website, email, avatar, registered, message,"
                                       " guild, guild_rank, level, points FROM accounts WHERE name_key = ?"),
                        {NameKey(name)});
  if (!q.next()) return std::nullopt;
  Account a;
  a.name = q.value(0).toString();
  a.profile = {q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
               q.value(4).toString(), q.value(5).toString(), q.value(7).toString()};
  a.registered = QDate::fromString(q.value(6).toString(), Qt::ISODate);
  a.guild = q.value(8).toString();
  a.guildRank = q.value(9).toInt();
  a.level = q.value(10).toInt();
  a.points = q.value(11).toLongLong();
  return a;
}

QByteArray Accounts::passwordHash(QStringView name) {
  QSqlQuery q = db_.run(QStringLiteral("SELECT password_hash FROM accounts WHERE name_key = ?"), {NameKey(name)});
  return q.next() ? q.value(0).toString().toLatin1() : QByteArray();
}

int Accounts::level(QStringView name) {
  QSqlQuery q = db_.run(QStringLiteral("SELECT level FROM accounts WHERE name_key = ?"), {NameKey(name)});
  return q.next() ? q.value(0).toInt() : 0;
}

int Accounts::count() {
  QSqlQuery q = db_.run(QStringLiteral("SELECT COUNT(*) FROM accounts"));
  return q.next() ? q.value(0).toInt() : 0;
}

Accounts::Created Accounts::create(const QString& name, const QByteArray& passwordHash, const Profile& profile,
                                   QDate registered) {
  bool taken = false;
  const bool done = db_.transaction([&] {
    QSqlQuery exists = db_.run(QStringLiteral("SELECT 1 FROM accounts WHERE name_key = ?"), {NameKey(name)});
    if (exists.next()) {
      taken = true;
      return false;
    }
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
    QSqlQuery gone = db_.run(QStringLiteral("DELETE FROM accounts WHERE name_key = ?"), {key});
    if (!gone.isActive() || gone.numRowsAffected() != 1) return false;
    return db_.run(QStringLiteral("DELETE FROM buddies WHERE owner_key = ? OR buddy_key = ?"), {key, key}).isActive();
  });
}

bool Accounts::setLevel(QStringView name, int level) {
  return db_.transaction([&] {
    QSqlQuery q = db_.run(QStringLiteral("UPDATE accounts SET level = ? WHERE name_key = ?"), {level, NameKey(name)});
    return q.isActive() && q.numRowsAffected() == 1;
  });
}

Accounts::BuddyAdded Accounts::addBuddy(QStringView owner, QStringView buddy) {
  bool already = false;
  const bool done = db_.transaction([&] {
    QSqlQuery q =
        db_.run(QStringLiteral("INSERT OR IGNORE INTO buddies VALUES (?, ?)"), {NameKey(owner), NameKey(buddy)});
    already = q.isActive() && q.numRowsAffected() == 0;
    return q.isActive() && !already;
  });
  if (done) return BuddyAdded::Yes;
  return already ? BuddyAdded::Already : BuddyAdded::Failed;
}

}  // namespace lobbyd
