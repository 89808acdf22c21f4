#include "net/PlayerRoster.h"

#include "net/NameIndex.h"

#include <QSet>

#include <algorithm>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <functional>
#include <utility>
#include <vector>

namespace modClientTCP {

namespace {

// A place in the list: the index the entry sorts by, then when it came.
struct Place {
  std::int64_t index = 0;
  std::uint64_t arrival = 0;
  bool operator==(const Place&) const = default;
  bool operator<(const Place& other) const {
    return index != other.index ? index < other.index : arrival < other.arrival;
  }
};

// A name without regard to case, its hash kept beside it: a look-up that
// meets other names compares hashes, and reads a name only on a match.
struct Folded {
  explicit Folded(const QString& shown) : name(shown.toCaseFolded()), hash(qHash(name, QHashSeed::globalSeed())) {}
  QString name;
  size_t hash;
  bool operator==(const Folded& other) const { return hash == other.hash && name == other.name; }
};
size_t qHash(const Folded& key, size_t) { return key.hash; }

// Names from `names` that `others` lacks, in their order.
QStringList without(const QStringList& names, const QSet<QString>& others) {
  QStringList kept;
  for (const QString& name : names)
    if (!others.contains(name)) kept.append(name);
  return kept;
}

}  // namespace

// The entries by place, each node knowing the size of its subtree, so that a
// place's position is a logarithm away; and the place of each name without
// regard to case. A whole list may name a player twice: the first counts,
// the others wait in `doubles` for it to leave.
struct PlayerRoster::Order {
  using Tree = __gnu_pbds::tree<Place, QString, std::less<Place>, __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;
  Tree entries;
  NameIndex<Place> byName;
  QMultiHash<Folded, Place> doubles;
  std::uint64_t arrivals = 0;

  void clear() {
    entries.clear();
    byName.Clear();
    doubles.clear();
  }
};

// Within a burst, the joins by place (a join whose place is gone again by
// the end is no news) and the names that left what was there before it.
struct PlayerRoster::Changes {
  struct Join {
    Place place;
    QString name;
  };
  std::uint64_t firstArrival = 0;
  std::vector<Join> joins;
  QStringList left;
  int leaves = 0;  // within the burst: without any, every join is still listed
};

PlayerRoster::PlayerRoster() : order_(std::make_unique<Order>()), changes_(std::make_unique<Changes>()) {}
PlayerRoster::~PlayerRoster() = default;

void PlayerRoster::Replace(QList<Entry> entries) {
  const QStringList before = Names();
  order_->clear();
  std::int64_t highest = entries.isEmpty() ? 0 : entries.front().index;
  for (const Entry& e : entries) {
    highest = std::max(highest, e.index);
    const Place place{highest, order_->arrivals++};
    order_->entries.insert({place, e.name});
    if (!order_->byName.Insert(e.name, place).second) order_->doubles.insert(Folded(e.name), place);
  }
  const QStringList now = Names();
  burst_ = {};
  burst_.replaced = true;
  burst_.joined = without(now, QSet<QString>(before.begin(), before.end()));
  burst_.left = without(before, QSet<QString>(now.begin(), now.end()));
  *changes_ = {order_->arrivals, {}, {}, 0};
}

std::optional<int> PlayerRoster::Join(const QString& name, std::optional<std::int64_t> index) {
  Order::Tree& entries = order_->entries;
  const auto lastEntry = entries.empty() ? entries.end() : std::prev(entries.end());
  const Place place{index.value_or(entries.empty() ? 0 : lastEntry->first.index), order_->arrivals};
  // One look-up for both the test and the insertion: a flood's every join is new.
  if (!order_->byName.Insert(name, place).second) return std::nullopt;
  ++order_->arrivals;
  // A newcomer usually has the highest index: it goes last, no count needed.
  const bool atTheEnd = entries.empty() || lastEntry->first < place;
  const int position = atTheEnd ? int(entries.size()) : int(entries.order_of_key(place));
  entries.insert({place, name});
  if (!burst_.replaced) burst_.steps.append({position, name, true});
  changes_->joins.push_back({place, name});
  return position;
}

void PlayerRoster::JoinAll(const QList<Arrival>& arrivals) {
  for (const Arrival& a : arrivals) Join(a.name, a.index);
}

std::optional<int> PlayerRoster::Leave(const QString& name) {
  Place* listed = order_->byName.Find(name);
  if (!listed) return std::nullopt;
  const Place place = *listed;
  const Folded folded(name);
  if (const auto next = order_->doubles.find(folded); next != order_->doubles.end()) {
    *listed = *next;  // a whole list's places come in list order: the next is the first left
    order_->doubles.erase(next);
  } else {
    order_->byName.Erase(name);
  }
  const auto entry = order_->entries.find(place);
  const QString shown = entry->second;
  const int position = int(order_->entries.order_of_key(place));
  order_->entries.erase(entry);
  if (!burst_.replaced) burst_.steps.append({position, shown, false});
  if (place.arrival < changes_->firstArrival) changes_->left.append(shown);
  ++changes_->leaves;
  return position;
}

int PlayerRoster::Count() const { return int(order_->entries.size()); }

QStringList PlayerRoster::Names() const {
  QStringList names;
  names.reserve(qsizetype(order_->entries.size()));
  for (const auto& entry : order_->entries) names.append(entry.second);
  return names;
}

PlayerRoster::Burst PlayerRoster::TakeBurst() {
  Burst taken = std::exchange(burst_, {});
  taken.joined.reserve(qsizetype(changes_->joins.size()));
  for (const Changes::Join& join : std::as_const(changes_->joins))
    if (changes_->leaves == 0 || order_->entries.find(join.place) != order_->entries.end())
      taken.joined.append(join.name);
  taken.left.append(changes_->left);
  // Who went and came back within the burst (and may have gone again) is
  // no news, nor who came with a whole list and went.
  if (!taken.left.isEmpty() && (!taken.joined.isEmpty() || !changes_->joins.empty())) {
    const QSet<QString> came(taken.joined.begin(), taken.joined.end());
    const QSet<QString> went(taken.left.begin(), taken.left.end());
    taken.joined = without(taken.joined, went);
    QStringList left;
    QSet<QString> told = came;
    for (const QString& name : std::as_const(taken.left))
      if (!told.contains(name)) {
        told.insert(name);
        left.append(name);
      }
    taken.left = left;
  }
  *changes_ = {order_->arrivals, {}, {}, 0};
  return taken;
}

}  // namespace modClientTCP
