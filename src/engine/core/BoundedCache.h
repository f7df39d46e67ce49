#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Values by key within a count and a byte bound, oldest let go first: the
// one cache behind the engine's and the application's picture caches.
// "Oldest" is by insertion, or by use where the owner calls Touch on each
// hit (least recently used). Putting a value never lets go of the value just
// put, so one larger than the whole bound is kept alone; the owner may also
// name keys to spare (the picture on the screen). What goes is handed back
// to the owner, who releases or destroys it. Main thread (no locks).
// The most entries and bytes a BoundedCache holds (unbounded by default).
struct CacheLimits {
  std::size_t count = std::numeric_limits<std::size_t>::max();
  std::size_t bytes = std::numeric_limits<std::size_t>::max();
};

template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class BoundedCache {
 public:
  using Limits = CacheLimits;
  struct Entry {
    Key key;
    Value value;
    std::size_t bytes = 0;
  };
  using Spare = std::function<bool(const Key&)>;

  explicit BoundedCache(Limits limits = {}) : limits_(limits) {}

  const Limits& GetLimits() const { return limits_; }
  // New limits apply from the next Put.
  void SetLimits(Limits limits) { limits_ = limits; }

  // The key's value, or null; its place in the order stays.
  Value* Find(const Key& key) {
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : &found->second->value;
  }
  const Value* Find(const Key& key) const {
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : &found->second->value;
  }
  // Makes the key's entry the newest; false when there is none.
  bool Touch(const Key& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return false;
    order_.splice(order_.end(), order_, found->second);
    return true;
  }

  // Keeps the value under the key as the newest entry, then lets the oldest
  // go while the count or the bytes are over their limits, passing over the
  // new entry and the keys `spare` names. Gives back what went: the key's
  // earlier entry first, then the evicted ones, oldest first.
  std::vector<Entry> Put(const Key& key, Value value, std::size_t bytes, const Spare& spare = {}) {
    std::vector<Entry> gone;
    if (auto earlier = Take(key)) gone.push_back(std::move(*earlier));
    order_.push_back(Entry{key, std::move(value), bytes});
    auto added = std::prev(order_.end());
    index_.emplace(added->key, added);
    bytes_ += bytes;
    for (auto it = order_.begin(); it != added && (order_.size() > limits_.count || bytes_ > limits_.bytes);) {
      if (spare && spare(it->key)) {
        ++it;
        continue;
      }
      auto next = std::next(it);
      gone.push_back(Remove(it));
      it = next;
    }
    return gone;
  }

  // Removes the key's entry and gives it back.
  std::optional<Entry> Take(const Key& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    return Remove(found->second);
  }
  // Removes the entries whose key the predicate names, oldest first.
  template <class Predicate>
  std::vector<Entry> TakeIf(Predicate predicate) {
    std::vector<Entry> taken;
    for (auto it = order_.begin(); it != order_.end();) {
      auto next = std::next(it);
      if (predicate(it->key)) taken.push_back(Remove(it));
      it = next;
    }
    return taken;
  }
  std::vector<Entry> TakeAll() {
    return TakeIf([](const Key&) { return true; });
  }

  std::size_t Count() const { return order_.size(); }
  std::size_t Bytes() const { return bytes_; }
  // Entries oldest first.
  const std::list<Entry>& Entries() const { return order_; }

 private:
  using Position = typename std::list<Entry>::iterator;

  Entry Remove(Position position) {
    index_.erase(position->key);
    bytes_ -= position->bytes;
    Entry entry = std::move(*position);
    order_.erase(position);
    return entry;
  }

  Limits limits_;
  std::list<Entry> order_;  // oldest first
  std::unordered_map<Key, Position, Hash, Equal> index_;
  std::size_t bytes_ = 0;
};

}  // namespace engine
