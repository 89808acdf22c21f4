#pragma once

#include <QHashFunctions>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace modClientTCP {

// A value for each name, without regard to case, for lists a server may fill
// with a million names: open addressing over a flat array of small slots, so
// that looking up a new name reads one slot array and touches a stored name
// only when the hashes match. A returned pointer holds until the next Insert.
template <class Value>
class NameIndex {
 public:
  Value* Find(const QString& name) {
    const Key key(name);
    const std::size_t slot = slotOf(key);
    return slots_.empty() || !slots_[slot].entry ? nullptr : &entries_[slots_[slot].entry - 1].value;
  }

  // The value of `name`, and whether it came now (as `value`) or was there.
  std::pair<Value*, bool> Insert(const QString& name, const Value& value) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    Key key(name);
    const std::size_t slot = slotOf(key);
    if (slots_[slot].entry) return {&entries_[slots_[slot].entry - 1].value, false};
    std::uint32_t entry;
    if (free_.empty()) {
      entries_.push_back({std::move(key), value});
      entry = std::uint32_t(entries_.size());
    } else {
      entry = free_.back();
      free_.pop_back();
      entries_[entry - 1] = {std::move(key), value};
    }
    slots_[slot] = {std::uint32_t(entries_[entry - 1].key.hash), entry};
    ++size_;
    return {&entries_[entry - 1].value, true};
  }

  bool Erase(const QString& name) {
    if (slots_.empty()) return false;
    std::size_t hole = slotOf(Key(name));
    if (!slots_[hole].entry) return false;
    Entry& gone = entries_[slots_[hole].entry - 1];
    gone = {};
    free_.push_back(slots_[hole].entry);
    --size_;
    // Later slots of the run move back into the hole unless their own
    // place lies between it and them, so no look-up stops short of them.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t next = (hole + 1) & mask; slots_[next].entry; next = (next + 1) & mask) {
      const std::size_t home = slots_[next].tag & mask;
      const bool stays = hole < next ? (hole < home && home <= next) : (hole < home || home <= next);
      if (stays) continue;
      slots_[hole] = slots_[next];
      hole = next;
    }
    slots_[hole] = {};
    return true;
  }

  void Clear() {
    slots_.clear();
    entries_.clear();
    free_.clear();
    size_ = 0;
  }

  std::size_t Size() const { return size_; }

 private:
  struct Key {
    Key() = default;
    explicit Key(const QString& shown) : folded(shown.toCaseFolded()), hash(qHash(folded, QHashSeed::globalSeed())) {}
    QString folded;
    std::size_t hash = 0;
  };
  struct Entry {
    Key key;
    Value value{};
  };
  // `entry` counts from 1, 0 being an empty slot; `tag` is the hash's low
  // half, which is also where the slot's run begins.
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t entry = 0;
  };

  // The slot holding `key`, or the empty one where it would go.
  std::size_t slotOf(const Key& key) const {
    if (slots_.empty()) return 0;
    const std::size_t mask = slots_.size() - 1;
    const auto tag = std::uint32_t(key.hash);
    for (std::size_t slot = tag & mask;; slot = (slot + 1) & mask) {
      const Slot& s = slots_[slot];
      if (!s.entry) return slot;
      if (s.tag == tag) {
        const Key& held = entries_[s.entry - 1].key;
        if (held.hash == key.hash && held.folded == key.folded) return slot;
      }
    }
  }

  void grow() {
    const std::size_t size = std::max<std::size_t>(16, slots_.size() * 2);
    const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (!s.entry) continue;
      std::size_t slot = s.tag & mask;
      while (slots_[slot].entry) slot = (slot + 1) & mask;
      slots_[slot] = s;
    }
  }

  std::vector<Slot> slots_;  // a power of two, at most half full
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> free_;  // entries given back by Erase
  std::size_t size_ = 0;
};

}  // namespace modClientTCP
