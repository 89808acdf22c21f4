/*
 * Keeps two separate lists: the rooms on offer, by row, and the rooms the user is in. They meet
 * only in Join, which copies the listed title, so unlisting a room later leaves a joined room's
 * title alone.
 */
#include "net/RoomBook.h"

#include "core/Texts.h"

namespace modClientTCP {
namespace {

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

void RoomBook::Listed(int row, const QString& name, const QString& title) {
  // The row is clamped: with three rooms listed, row 9 appends at 3 and row -1 inserts at 0.
  listed_.insert(qBound(0, row, int(listed_.size())), {name, Texts::Trimmed(title)});
}

QString RoomBook::NameAt(int row) const { return row >= 0 && row < listed_.size() ? listed_[row].name : QString(); }

std::optional<int> RoomBook::RowOf(const QString& name) const {
  for (qsizetype row = 0; row < listed_.size(); ++row) {
    if (same(listed_[row].name, name)) return int(row);
  }
  return std::nullopt;
}

void RoomBook::Unlist(int row) {
  if (row >= 0 && row < listed_.size()) listed_.removeAt(row);
}

QString RoomBook::TitleOf(const QString& name) const {
  const std::optional<int> row = RowOf(name);
  const QString title = row ? listed_[*row].title : QString();
  return title.isEmpty() ? name : title;
}

bool RoomBook::Join(const QString& name, const QStringList& members) {
  // A repeated join replaces only the members; the first spelling and title stay.
  if (Room* room = Find(name)) {
    room->members = members;
    return false;
  }
  joined_.append({name, TitleOf(name), members});
  return true;
}

bool RoomBook::Leave(const QString& name) {
  for (qsizetype i = 0; i < joined_.size(); ++i) {
    if (!same(joined_[i].name, name)) continue;
    joined_.removeAt(i);
    return true;
  }
  return false;
}

// The pointer reaches into joined_, so use it before the next Join or Leave.
RoomBook::Room* RoomBook::Find(const QString& name) {
  for (Room& room : joined_) {
    if (same(room.name, name)) return &room;
  }
  return nullptr;
}

QStringList RoomBook::Joined() const {
  QStringList names;
  for (const Room& room : joined_) names.append(room.name);
  return names;
}

}  // namespace modClientTCP
