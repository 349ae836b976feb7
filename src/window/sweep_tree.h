// A partially persistent search tree over a sweep (Driscoll, Sarnak, Sleator
// and Tarjan 1989, node copying; used for point location by Sarnak and Tarjan
// 1986): items (edge ids) are inserted and deleted in versions 0, 1, ...,
// each version an ordered set that stays searchable after later versions
// change it. The tree is a treap whose priorities hash the item ids: an
// insertion or deletion rotates O(1) times in expectation, and each record
// has one spare child pointer stamped with the version that set it, so that
// a change copies a record only when its spare is used. The records are
// O(1) an update in expectation, O(n) for n items over the whole sweep, in
// caller-owned memory sized by a bound (the build reports when it runs out).
//
// Memory: records of 5 ints (item, left, right, spare version, spare
// pointer), and per item its live record, its parent item in the latest
// version and its subtree size there (for ranks during the sweep).
#ifndef HXPP_WINDOW_SWEEP_TREE_H
#define HXPP_WINDOW_SWEEP_TREE_H

#include <cstdint>

namespace hxpp::window {

class SweepTree {
 public:
  static constexpr std::int32_t none = -1;
  static constexpr std::int64_t record_ints = 5;
  // Ints of the per-item arrays.
  static std::int64_t item_ints(std::int32_t items) { return 3 * std::int64_t{items}; }

  // records: room for `capacity` records (record_ints each); per_item:
  // item_ints(items) ints; seed: the priorities' hash. A tree that is not
  // persistent keeps its latest version alone, in a record an item.
  void reset(std::int32_t *records, std::int64_t capacity, std::int32_t *per_item,
             std::int32_t items, std::uint32_t seed, bool persistent = true);

  // Starts version v (versions increase; the first is 0): changes from here
  // on belong to it. The root of every version before is kept by the caller
  // from root().
  void begin_version(std::int32_t v);
  std::int32_t root() const { return root_; }

  // Inserts item e; less(a, b) orders items in the current version. False
  // when the records ran out (the tree is then unusable).
  template <class Less>
  bool insert(std::int32_t e, Less &&less);
  // Deletes item e (in the latest version). False when the records ran out.
  bool erase(std::int32_t e);

  // The rank of item e in the latest version (items before it).
  std::int32_t rank(std::int32_t e) const;
  // The item of rank k in the latest version (none beyond the last).
  std::int32_t select(std::int32_t k) const;
  // The item before and after item e in the latest version (none at the ends).
  std::int32_t neighbour(std::int32_t e, std::int32_t side) const;

  // Reading a version: the item of record r, and its child on side 0 (left)
  // or 1 (right) in version v.
  std::int32_t item(std::int32_t r) const { return rec_[record_ints * r]; }
  std::int32_t child(std::int32_t r, std::int32_t side, std::int32_t v) const {
    const std::int32_t *p = rec_ + record_ints * r;
    if (p[3] != none && p[3] <= v && (p[4] & 1) == side) return (p[4] >> 1) - 1;
    return p[1 + side];
  }
  std::int64_t records() const { return used_; }

 private:
  std::int32_t live_child(std::int32_t e, std::int32_t side) const {
    const std::int32_t r = live_[e];
    return r == none ? none : child(r, side, version_);
  }
  std::int32_t live_item(std::int32_t r) const { return r == none ? none : item(r); }
  std::uint32_t priority(std::int32_t e) const;
  // Sets the child on `side` of item e's live record to record c, copying
  // the record when its spare is taken, and the copy's parent after it.
  bool set_child(std::int32_t e, std::int32_t side, std::int32_t c);
  // Points p's child that is record old (or the root) at record c.
  bool replace_child(std::int32_t p, std::int32_t old, std::int32_t c);
  // Rotates item e above its parent.
  bool rotate_up(std::int32_t e);
  std::int32_t size(std::int32_t e) const { return e == none ? 0 : size_[e]; }
  void resize(std::int32_t e) {
    size_[e] = 1 + size(live_item(live_child(e, 0))) + size(live_item(live_child(e, 1)));
  }

  std::int32_t *rec_ = nullptr;
  std::int64_t capacity_ = 0, used_ = 0, first_new_ = 0;
  std::int32_t *live_ = nullptr, *up_ = nullptr, *size_ = nullptr;
  std::int32_t root_ = none, version_ = 0;
  std::uint32_t seed_ = 0;
  bool persistent_ = true;
};

template <class Less>
bool SweepTree::insert(std::int32_t e, Less &&less) {
  if (used_ == capacity_) return false;
  const std::int32_t r = static_cast<std::int32_t>(used_++);
  std::int32_t *p = rec_ + record_ints * r;
  p[0] = e;
  p[1] = p[2] = p[3] = none;
  p[4] = 0;
  live_[e] = r;
  size_[e] = 1;
  // Down to a leaf, counting the new item in the sizes on the way.
  std::int32_t parent = none, side = 0;
  for (std::int32_t at = root_; at != none;) {
    parent = item(at);
    ++size_[parent];
    side = less(e, parent) ? 0 : 1;
    at = child(at, side, version_);
  }
  up_[e] = parent;
  if (parent == none) {
    root_ = r;
  } else if (!set_child(parent, side, r)) {
    return false;
  }
  while (up_[e] != none && priority(e) < priority(up_[e]))
    if (!rotate_up(e)) return false;
  return true;
}

}  // namespace hxpp::window

#endif
