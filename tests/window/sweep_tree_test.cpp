// The persistent tree keeps every version: each version's items in order
// are the items live then, sorted, whatever was inserted and deleted later;
// ranks and neighbours of the latest version match a sorted list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "window/sweep_tree.h"

namespace {

using hxpp::window::SweepTree;

// The items of version v in order, walked from its root.
void in_order(const SweepTree &t, std::int32_t r, std::int32_t v, std::vector<std::int32_t> &out) {
  if (r == SweepTree::none) return;
  in_order(t, t.child(r, 0, v), v, out);
  out.push_back(t.item(r));
  in_order(t, t.child(r, 1, v), v, out);
}

struct Case {
  const char *name;
  std::int32_t items, versions;
  // Keys: increasing with the id, decreasing, or shuffled.
  int keys;
  std::uint32_t seed;
};

class SweepTreeTest : public ::testing::TestWithParam<Case> {};

TEST_P(SweepTreeTest, EveryVersionKeepsItsOrder) {
  const Case c = GetParam();
  std::mt19937 gen(c.seed);
  std::vector<double> key(c.items);
  for (std::int32_t e = 0; e < c.items; ++e)
    key[e] = c.keys == 0 ? e : c.keys == 1 ? -e : std::uniform_real_distribution<double>(0, 1)(gen);
  const auto less = [&](std::int32_t a, std::int32_t b) { return key[a] < key[b] || (key[a] == key[b] && a < b); };
  // Each item lives over a run of versions [born, dies).
  std::vector<std::int32_t> born(c.items), dies(c.items);
  for (std::int32_t e = 0; e < c.items; ++e) {
    std::uniform_int_distribution<std::int32_t> at(0, c.versions - 1);
    std::int32_t a = at(gen), b = at(gen);
    if (a > b) std::swap(a, b);
    born[e] = a;
    dies[e] = b + 1;
  }
  std::vector<std::int32_t> records(SweepTree::record_ints * 40 * std::int64_t{c.items});
  std::vector<std::int32_t> per_item(SweepTree::item_ints(c.items));
  SweepTree t;
  t.reset(records.data(), 40 * std::int64_t{c.items}, per_item.data(), c.items, 12345u);
  std::vector<std::int32_t> roots(c.versions);
  std::vector<std::int32_t> live;
  for (std::int32_t v = 0; v < c.versions; ++v) {
    t.begin_version(v);
    for (std::int32_t e = 0; e < c.items; ++e)
      if (dies[e] == v) {
        ASSERT_TRUE(t.erase(e));
        live.erase(std::find(live.begin(), live.end(), e));
      }
    for (std::int32_t e = 0; e < c.items; ++e)
      if (born[e] == v) {
        ASSERT_TRUE(t.insert(e, less));
        live.insert(std::upper_bound(live.begin(), live.end(), e, less), e);
      }
    roots[v] = t.root();
    for (std::size_t k = 0; k < live.size(); ++k) {
      ASSERT_EQ(t.rank(live[k]), static_cast<std::int32_t>(k));
      ASSERT_EQ(t.select(static_cast<std::int32_t>(k)), live[k]);
      ASSERT_EQ(t.neighbour(live[k], 0), k > 0 ? live[k - 1] : SweepTree::none);
      ASSERT_EQ(t.neighbour(live[k], 1), k + 1 < live.size() ? live[k + 1] : SweepTree::none);
    }
  }
  for (std::int32_t v = 0; v < c.versions; ++v) {
    std::vector<std::int32_t> want, got;
    for (std::int32_t e = 0; e < c.items; ++e)
      if (born[e] <= v && v < dies[e]) want.push_back(e);
    std::sort(want.begin(), want.end(), less);
    in_order(t, roots[v], v, got);
    ASSERT_EQ(got, want) << "version " << v;
  }
  // Node copying: records stay linear in the updates.
  EXPECT_LE(t.records(), 20 * std::int64_t{c.items});
}

INSTANTIATE_TEST_SUITE_P(Sequences, SweepTreeTest,
                         ::testing::Values(Case{"increasing", 300, 200, 0, 1}, Case{"decreasing", 300, 200, 1, 2},
                                           Case{"shuffled", 400, 100, 2, 3}, Case{"one_version", 50, 1, 2, 4},
                                           Case{"many_versions", 60, 500, 2, 5}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SweepTree, RunsOutOfRecordsWithoutHarm) {
  std::vector<std::int32_t> records(SweepTree::record_ints * 4), per_item(SweepTree::item_ints(10));
  SweepTree t;
  t.reset(records.data(), 4, per_item.data(), 10, 1u);
  const auto less = [](std::int32_t a, std::int32_t b) { return a < b; };
  bool ok = true;
  for (std::int32_t e = 0; e < 10 && ok; ++e) ok = t.insert(e, less);
  EXPECT_FALSE(ok);
  EXPECT_LE(t.records(), 4);
}

}  // namespace

namespace {

// A tree that is not persistent keeps its latest version in one record an
// item however it is updated.
TEST(SweepTree, WithoutPersistenceKeepsTheLatestVersionInARecordAnItem) {
  constexpr std::int32_t items = 200;
  std::vector<std::int32_t> records(SweepTree::record_ints * items), per_item(SweepTree::item_ints(items));
  SweepTree t;
  t.reset(records.data(), items, per_item.data(), items, 7u, false);
  const auto less = [](std::int32_t a, std::int32_t b) { return (a * 37) % items < (b * 37) % items; };
  std::vector<std::int32_t> live;
  for (std::int32_t v = 0; v < items; ++v) {
    t.begin_version(v);
    ASSERT_TRUE(t.insert(v, less));
    live.insert(std::upper_bound(live.begin(), live.end(), v, less), v);
    if (v % 3 == 2) {
      ASSERT_TRUE(t.erase(v - 1));
      live.erase(std::find(live.begin(), live.end(), v - 1));
    }
  }
  std::vector<std::int32_t> got;
  in_order(t, t.root(), items, got);
  EXPECT_EQ(got, live);
  EXPECT_EQ(t.records(), items);
}

}  // namespace
