#pragma once

#include "server/store/Database.h"

#include <QList>
#include <QString>

namespace lobbyd {

// A line everyone in the lobby or in one room saw, as it was shown.
struct KeptLine {
  qint64 id = 0;  // from one sequence for the whole lobby
  QString roomKey;  // empty for the lobby's own chat
  qint64 atMs = 0;  // milliseconds since 1970, UTC
  QString line;
  int colour = 0;
  QString authorKey;  // whose words they are: deleting the account deletes them
  friend bool operator==(const KeptLine&, const KeptLine&) = default;
};

// The lines the lobby remembers. Ids only grow, across every server of a
// lobby: a reader who knows one id asks for what came after it.
class ChatHistory {
 public:
  explicit ChatHistory(Database& db) : db_(db) {}

  // Gives each line its id, in order. Inside the caller's transaction, so
  // that the lines are kept together with whatever else it commits.
  bool insert(QList<KeptLine>& lines);
  // The room's last `count` lines, oldest first.
  QList<KeptLine> last(const QString& roomKey, int count);
  // At most `limit` of the room's lines after `afterId`, oldest first.
  QList<KeptLine> after(const QString& roomKey, qint64 afterId, int limit);
  // Drops lines older than `oldestMs`, and all but the last `keepPerRoom`
  // of every room.
  bool prune(qint64 oldestMs, int keepPerRoom);
 private:
  QList<KeptLine> read(QSqlQuery& q);

  Database& db_;
};

}  // namespace lobbyd
