#include "server/store/ResumeTokens.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace lobbyd {
namespace {

using namespace Qt::StringLiterals;

constexpr int kTokenWords = 6;  // 192 bits
constexpr qsizetype kTokenLength = kTokenWords * 8;

QString digest(const QString& token) {
  return QString::fromLatin1(QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex());
}

}  // namespace

QString ResumeTokens::issue(const QString& name) {
  quint32 words[kTokenWords];
  QRandomGenerator::system()->fillRange(words);
  const QString token = QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
  const bool stored =
      db_.run(db_.sql(u"INSERT INTO resume_tokens (token_hash, name_key, expires_ms) VALUES (?, ?, {now_ms} + ?)"_s),
              {digest(token), NameKey(name), kLifeMs})
          .isActive();
  return stored ? token : QString();
}

bool ResumeTokens::redeem(const QString& name, const QString& token) {
  if (token.size() != kTokenLength) return false;
  // One statement takes it: two servers offered the same token cannot both
  // win.
  QSqlQuery& q = db_.run(db_.sql(u"DELETE FROM resume_tokens WHERE token_hash = ? AND name_key = ?"
                                 " AND expires_ms >= {now_ms} RETURNING name_key"_s),
                         {digest(token), NameKey(name)});
  const bool taken = q.isActive() && q.next();
  q.finish();
  return taken;
}

void ResumeTokens::prune() { db_.run(db_.sql(u"DELETE FROM resume_tokens WHERE expires_ms < {now_ms}"_s)); }

}  // namespace lobbyd
