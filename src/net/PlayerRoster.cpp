/*
 * Keeps players in list order and returns the position each join or leave touched, with find
 * ignoring case, so "ann" is not added while "Ann" is listed.
 */
#include "net/PlayerRoster.h"

namespace modClientTCP {

std::optional<int> PlayerRoster::find(const QString& name) const {
  for (int i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return std::nullopt;
}

std::optional<int> PlayerRoster::Join(const QString& name, std::optional<std::int64_t> index) {
  if (find(name)) return std::nullopt;
  int position = int(entries_.size());
  if (index) {
    // Among indices 1, 4 and 9, a newcomer with 4 goes to position 2, after its equal and before
    // the 9.
    for (int i = 0; i < entries_.size(); ++i) {
      if (entries_[i].index > *index) {
        position = i;
        break;
      }
    }
  }
  // Without an index the newcomer takes over the last entry's, which keeps the end of the list in
  // index order.
  const std::int64_t stored = index ? *index : (entries_.isEmpty() ? 0 : entries_.last().index);
  entries_.insert(position, {name, stored});
  return position;
}

std::optional<int> PlayerRoster::Leave(const QString& name) {
  const std::optional<int> position = find(name);
  if (position) entries_.removeAt(*position);
  return position;
}

QStringList PlayerRoster::Names() const {
  QStringList names;
  names.reserve(entries_.size());
  for (const Entry& e : entries_) names.append(e.name);
  return names;
}

}  // namespace modClientTCP
