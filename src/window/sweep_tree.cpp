/*
 * Keeps an ordered set in a treap of numbered records, so that in a persistent tree a root saved
 * from an earlier version still leads to the set as it was then. Changes to child pointers go
 * through set_child, which may copy a record and hand the copy's number up by replace_child, until
 * a pointer can be changed without a copy or the root is reached. The live, parent and size arrays
 * describe the latest version alone, so rank, select and neighbour answer for that one. A call
 * that runs out of records leaves its change half done, and the tree needs a reset.
 */
#include "window/sweep_tree.h"

#include <initializer_list>

namespace hxpp::window {

void SweepTree::reset(std::int32_t *records, std::int64_t capacity, std::int32_t *per_item,
                      std::int32_t items, std::uint32_t seed, bool persistent) {
  persistent_ = persistent;
  rec_ = records;
  capacity_ = capacity;
  used_ = first_new_ = 0;
  live_ = per_item;
  up_ = per_item + items;
  size_ = per_item + 2 * std::int64_t{items};
  for (std::int32_t e = 0; e < items; ++e) live_[e] = up_[e] = none, size_[e] = 0;
  root_ = none;
  version_ = 0;
  seed_ = seed;
}

void SweepTree::begin_version(std::int32_t v) {
  version_ = v;
  // Without persistence every record counts as new, so set_child overwrites in place and never
  // copies.
  first_new_ = persistent_ ? used_ : 0;
}

std::uint32_t SweepTree::priority(std::int32_t e) const {
  // A bijective mix of the id (the finalizer of MurmurHash3): distinct
  // items, distinct priorities.
  std::uint32_t h = static_cast<std::uint32_t>(e) ^ seed_;
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

bool SweepTree::set_child(std::int32_t e, std::int32_t side, std::int32_t c) {
  const std::int32_t r = live_[e];
  std::int32_t *p = rec_ + record_ints * r;
  // A record of this version: no earlier version reads it.
  if (r >= first_new_) {
    p[1 + side] = c;
    return true;
  }
  if (p[3] == none || (p[3] == version_ && (p[4] & 1) == side)) {
    p[3] = version_;
    // The record is stored plus one, above the side bit, so none (-1) packs to 0: record 6 on side
    // 1 gives 15, and child() reads back (15 >> 1) - 1 = 6.
    p[4] = ((c + 1) << 1) | side;
    return true;
  }
  if (used_ == capacity_) return false;
  const auto n = static_cast<std::int32_t>(used_++);
  std::int32_t *q = rec_ + record_ints * n;
  q[0] = e;
  // Read through child() so that the copy folds in the old record's spare pointer and starts with
  // its own spare free.
  q[1] = child(r, 0, version_);
  q[2] = child(r, 1, version_);
  q[3] = none;
  q[4] = 0;
  q[1 + side] = c;
  live_[e] = n;
  return replace_child(up_[e], r, n);
}

bool SweepTree::replace_child(std::int32_t p, std::int32_t old, std::int32_t c) {
  if (p == none) {
    if (root_ == old) root_ = c;
    return true;
  }
  for (const std::int32_t side : {0, 1})
    if (live_child(p, side) == old) return set_child(p, side, c);
  // During a rotation the parent may already point elsewhere.
  return true;
}

bool SweepTree::rotate_up(std::int32_t e) {
  const std::int32_t p = up_[e], g = up_[p];
  const std::int32_t s = live_child(p, 0) == live_[e] ? 0 : 1;
  const std::int32_t c = live_child(e, 1 - s);
  // p gives up e for e's inner subtree, e takes p, g takes e; the copies
  // each change makes are passed up to the parent of the moment.
  if (!set_child(p, s, c) || !set_child(e, 1 - s, live_[p]) || !replace_child(g, live_[p], live_[e]))
    return false;
  // Parents change only now: the copies made above find their parent through the old up_ links.
  up_[e] = g;
  up_[p] = e;
  if (c != none) up_[item(c)] = p;
  // p first, since the size of e now includes that of p.
  resize(p);
  resize(e);
  return true;
}

bool SweepTree::erase(std::int32_t e) {
  // Down to at most one child, by rotating the child of higher priority up.
  for (;;) {
    const std::int32_t c0 = live_item(live_child(e, 0)), c1 = live_item(live_child(e, 1));
    if (c0 == none || c1 == none) break;
    // The smaller number is the higher priority, as in insert.
    if (!rotate_up(priority(c0) < priority(c1) ? c0 : c1)) return false;
  }
  for (std::int32_t a = up_[e]; a != none; a = up_[a]) --size_[a];
  const std::int32_t c = live_child(e, 0) != none ? live_child(e, 0) : live_child(e, 1);
  const std::int32_t p = up_[e];
  if (!replace_child(p, live_[e], c)) return false;
  if (c != none) up_[item(c)] = p;
  live_[e] = up_[e] = none;
  size_[e] = 0;
  return true;
}

std::int32_t SweepTree::rank(std::int32_t e) const {
  std::int32_t r = size(live_item(live_child(e, 0)));
  // Each ancestor left by its right side comes before e together with its left subtree: 2 items
  // left of e and 3 left of such a parent give rank 2 + 3 + 1 = 6.
  for (std::int32_t x = e, p = up_[e]; p != none; x = p, p = up_[p])
    if (live_child(p, 1) == live_[x]) r += size(live_item(live_child(p, 0))) + 1;
  return r;
}

std::int32_t SweepTree::select(std::int32_t k) const {
  for (std::int32_t r = root_; r != none;) {
    const std::int32_t left = size(live_item(child(r, 0, version_)));
    if (k == left) return item(r);
    if (k < left) {
      r = child(r, 0, version_);
    } else {
      // Skips the left subtree and this item: k = 5 with 3 on the left becomes k = 1 on the right.
      k -= left + 1;
      r = child(r, 1, version_);
    }
  }
  return none;
}

std::int32_t SweepTree::neighbour(std::int32_t e, std::int32_t side) const {
  std::int32_t c = live_item(live_child(e, side));
  if (c != none) {
    for (std::int32_t d = live_item(live_child(c, 1 - side)); d != none; d = live_item(live_child(d, 1 - side)))
      c = d;
    return c;
  }
  // With no subtree on that side, the neighbour is the first ancestor that has e on its other
  // side.
  std::int32_t x = e;
  for (std::int32_t p = up_[e]; p != none; x = p, p = up_[p])
    if (live_child(p, 1 - side) == live_[x]) return p;
  return none;
}

}  // namespace hxpp::window
