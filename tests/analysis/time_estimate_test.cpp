// The time estimate before long L-hats: silent for work of seconds, a notice
// with the expected time and the remedies for work of minutes and more.
#include <gtest/gtest.h>

#include <string>

#include "analysis/time_estimate.h"

namespace {

namespace a = hxpp::analysis;

const a::Region unit{0, 1, 0, 1};

a::LhatSettings settings(double rmax, bool grid = true) {
  a::LhatSettings s;
  s.rmax = rmax;
  s.grid = grid;
  return s;
}

TEST(TimeEstimate, NoticeOnlyForLongWork) {
  struct Case {
    std::int64_t n;
    double rmax;
    bool grid;
    unsigned threads;
    bool long_work;
  } cases[] = {
      {1000, 0.25, true, 1, false},     // milliseconds
      {20000, 0.25, true, 1, false},    // seconds
      {1000000, 0.005, true, 4, false}, // the grid form: seconds
      {1000000, 0.25, true, 4, true},   // every pair: many minutes
      {1000000, 0.005, false, 1, true}, // the plain form tests every pair
      {200000, 0.2, true, 1, true},
  };
  for (const Case &c : cases) {
    const std::string note = a::lhat_time_notice(unit, c.n, settings(c.rmax, c.grid), c.threads);
    EXPECT_EQ(!note.empty(), c.long_work) << c.n << " points, rmax " << c.rmax << ": " << note;
    if (!c.long_work) continue;
    EXPECT_NE(note.find(std::to_string(c.n) + " points"), std::string::npos) << note;
    EXPECT_NE(note.find("a smaller rmax is faster"), std::string::npos) << note;
    EXPECT_NE(note.find("grid form"), std::string::npos) << note;
  }
}

TEST(TimeEstimate, GrowsWithTheWorkAndShrinksWithThreads) {
  const double one = a::lhat_seconds(unit, 100000, settings(0.25), 1);
  EXPECT_GT(a::lhat_seconds(unit, 200000, settings(0.25), 1), 3.5 * one);
  EXPECT_LT(a::lhat_seconds(unit, 100000, settings(0.1), 1), one);
  EXPECT_LT(a::lhat_seconds(unit, 100000, settings(0.25), 2), one);
  EXPECT_DOUBLE_EQ(a::lhat_seconds(unit, 100000, settings(0.25), 1, 100), 100 * one);
  // A million points at a quarter of the side: about twenty minutes on 4
  // threads, as measured.
  const double million = a::lhat_seconds(unit, 1000000, settings(0.25), 4);
  EXPECT_GT(million, 600);
  EXPECT_LT(million, 3600);
}

TEST(TimeEstimate, WindowNoticeNamesOnlyRmax) {
  a::Window w;
  w.area = 0.91;
  w.box = unit;
  const std::string note = a::lhat_time_notice(w, 200000, settings(0.25), 1);
  ASSERT_FALSE(note.empty());
  EXPECT_NE(note.find("a smaller rmax is faster"), std::string::npos);
  EXPECT_EQ(note.find("grid form"), std::string::npos);
  EXPECT_TRUE(a::lhat_time_notice(w, 2000, settings(0.25), 1).empty());
}

TEST(TimeEstimate, DurationText) {
  EXPECT_EQ(a::duration_text(61), "about 61 seconds");
  EXPECT_EQ(a::duration_text(1200), "about 20 minutes");
  EXPECT_EQ(a::duration_text(7200), "about 2 hours");
}

}  // namespace
