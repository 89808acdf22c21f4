#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace modClientTCP {

// The rooms the user is in, with their members, and the room list's rooms
// row by row, by name and title. Names match in any case. Rooms the user is
// in stay here across a lost connection, so the next login joins them again.
class RoomBook {
 public:
  struct Room {
    QString name;  // as the server spells it
    QString title;
    QStringList members;
  };

  // A roomdata's room at `row` of the room list, which the view has just
  // inserted there.
  void Listed(int row, const QString& name, const QString& title);
  // The room list was emptied.
  void ClearListed() { listed_.clear(); }
  int ListedCount() const { return int(listed_.size()); }
  // The room at `row`; empty past the list.
  QString NameAt(int row) const;
  std::optional<int> RowOf(const QString& name) const;
  void Unlist(int row);
  // The room's title as listed, trimmed; the name when it is not listed.
  QString TitleOf(const QString& name) const;

  // In the room with these members; false when the user was in it already.
  bool Join(const QString& name, const QStringList& members);
  bool Leave(const QString& name);
  Room* Find(const QString& name);
  // In the order they were joined.
  QStringList Joined() const;

 private:
  struct Listing {
    QString name;
    QString title;
  };
  QList<Listing> listed_;  // in the room list's order
  QList<Room> joined_;
};

}  // namespace modClientTCP
