#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace modClientTCP {

// The players online as the list shows them, in the server's order (by
// player index), so that a player who comes alone goes to their place.
class PlayerRoster {
 public:
  struct Entry {
    QString name;
    std::int64_t index = 0;
  };

  void Replace(QList<Entry> entries) { entries_ = std::move(entries); }
  // The list position the newcomer took: before the first of a higher
  // index, at the end without an index. Nothing when already listed.
  std::optional<int> Join(const QString& name, std::optional<std::int64_t> index);
  // The position the player had; nothing when not listed.
  std::optional<int> Leave(const QString& name);
  QStringList Names() const;

 private:
  std::optional<int> find(const QString& name) const;

  QList<Entry> entries_;
};

}  // namespace modClientTCP
