// Envelope curves of every model do not depend on the number of threads or
// on how the simulations are split into chunks; a failing simulation stops
// the run with its error; progress runs on the calling thread and can stop
// the run, and a stop reaches the tasks under way through their watch. Labelled "threads" for the ThreadSanitizer run.
#include <gtest/gtest.h>

#include <thread>

#include "analysis/envelope.h"
#include "analysis/error.h"
#include "analysis/parallel.h"
#include "analysis/seeds.h"

namespace {

using namespace hxpp::analysis;

Model model(ModelKind kind) {
  Model m;
  m.kind = kind;
  if (kind == ModelKind::inhibition) m.r = 0.05;
  if (kind == ModelKind::strauss) {
    m.c = 0.3;
    m.r = 0.05;
    m.longrun = false;
  }
  if (kind == ModelKind::cluster) {
    m.mean = 5;
    m.radius = 0.1;
  }
  return m;
}

class Parallel : public ::testing::TestWithParam<ModelKind> {};

TEST_P(Parallel, CurvesDoNotDependOnThreadsOrChunks) {
  EnvelopeSpec spec{model(GetParam()), {0, 2, 0, 1}, 60, {}};
  spec.lhat.rmax = 0.25;
  hxpp::core::MtStream master(7);
  auto seeds = simulation_seeds(master, 24);
  Curves one = simulate_curves(spec, seeds, 0, 24, 1);
  ASSERT_EQ(one.count, 24);
  ASSERT_EQ(one.values.size(), 24u * static_cast<std::size_t>(one.bins));
  for (unsigned threads : {2u, 3u, 8u}) EXPECT_EQ(simulate_curves(spec, seeds, 0, 24, threads).values, one.values);
  Curves first = simulate_curves(spec, seeds, 0, 10, 4), rest = simulate_curves(spec, seeds, 10, 24, 3);
  first.values.insert(first.values.end(), rest.values.begin(), rest.values.end());
  EXPECT_EQ(first.values, one.values);
}

INSTANTIATE_TEST_SUITE_P(Models, Parallel,
                         ::testing::Values(ModelKind::uniform, ModelKind::inhibition,
                                           ModelKind::strauss, ModelKind::cluster),
                         [](const auto &info) { return std::string(model_name(info.param)); });

TEST(ParallelRun, FirstFailureStopsTheRunWithItsMessage) {
  // A chain that cannot leave its hard core gives up after its proposal limit.
  Model m = model(ModelKind::strauss);
  m.c = 1e-300;
  m.r = 1.5;  // beyond the diagonal: every proposal has the other point as neighbour
  EnvelopeSpec spec{m, {0, 1, 0, 1}, 2, {}};
  spec.lhat.rmax = 0.25;
  std::vector<std::int32_t> seeds{1, 2, 3, 4};
  try {
    simulate_curves(spec, seeds, 0, 4, 2);
    ADD_FAILURE() << "no error";
  } catch (const Error &e) {
    EXPECT_NE(std::string(e.what()).find("the Strauss simulation could not place a point"), std::string::npos)
        << e.what();
    EXPECT_EQ(std::string(e.what()).rfind("simulation ", 0), 0u) << e.what();
    EXPECT_NE(std::string(e.what()).find(" (seed "), std::string::npos) << e.what();
  }
}

// A stop reaches the tasks under way through the watch: tasks that run until
// it is stopped end, and the run ends with the stop's cause.
TEST(ParallelTasks, AStopStopsTheWatchOfTheTasksUnderWay) {
  const auto label = [](std::int64_t i) { return "task " + std::to_string(i); };
  {
    hxpp::core::Watch watch;
    const auto run_on = [&](std::int64_t, unsigned) {
      while (watch.tick(1)) std::this_thread::yield();
      throw Cancelled();
    };
    EXPECT_THROW(parallel_tasks(4, 2, run_on, label, [](std::int64_t, std::int64_t) { return false; },
                                &watch),
                 Cancelled);
    EXPECT_TRUE(watch.stopped());
  }
  hxpp::core::Watch watch;
  try {
    parallel_tasks(
        4, 2,
        [&](std::int64_t i, unsigned) {
          if (i == 0) throw Error("no room");
          while (watch.tick(1)) std::this_thread::yield();
          throw Cancelled();
        },
        label, {}, &watch);
    ADD_FAILURE() << "no error";
  } catch (const Cancelled &) {
    ADD_FAILURE() << "cancelled instead of the task's error";
  } catch (const Error &e) {
    EXPECT_STREQ(e.what(), "task 0: no room");
  }
}

TEST(ParallelRun, ProgressOnTheCallingThreadCanStopTheRun) {
  EnvelopeSpec spec{Model{}, {0, 1, 0, 1}, 200, {}};
  spec.lhat.rmax = 0.25;
  std::vector<std::int32_t> seeds(400, 5);
  const auto caller = std::this_thread::get_id();
  std::int64_t last = 0;
  bool elsewhere = false;
  auto all = simulate_curves(spec, seeds, 0, 400, 4, [&](std::int64_t done, std::int64_t total) {
    elsewhere |= std::this_thread::get_id() != caller;
    EXPECT_EQ(total, 400);
    EXPECT_GE(done, last);
    last = done;
    return true;
  });
  EXPECT_FALSE(elsewhere);
  EXPECT_EQ(last, 400);
  EXPECT_THROW(simulate_curves(spec, seeds, 0, 400, 4, [](std::int64_t, std::int64_t) { return false; }),
               Cancelled);
  EXPECT_THROW(simulate_curves(spec, seeds, 3, 401, 4), Error);
}

}  // namespace

namespace {

// More curve values than memory holds are refused before anything is
// allocated or simulated.
TEST(ParallelRun, RefusesCurvesBeyondMemory) {
  EnvelopeSpec spec{Model{}, {0, 1, 0, 1}, 50, {}};
  spec.lhat.rmax = 0.25;
  spec.lhat.nbins = 100000;
  std::vector<std::int32_t> seeds(3000, 5);
  EXPECT_THROW(simulate_curves(spec, seeds, 0, 3000, 1), Error);
}

// A pattern of fewer than 2 points has L-hat 0 everywhere, as every
// simulation has: no test of it means anything.
TEST(ParallelRun, RefusesPatternsOfFewerThanTwoPoints) {
  std::vector<std::int32_t> seeds(5, 5);
  for (std::int32_t n : {0, 1}) {
    EnvelopeSpec spec{Model{}, {0, 1, 0, 1}, n, {}};
    spec.lhat.rmax = 0.25;
    EXPECT_THROW(simulate_curves(spec, seeds, 0, 5, 1), Error) << n;
  }
}

}  // namespace

#include "analysis/fit.h"
#include "analysis/simulate.h"
#include "analysis/window.h"

namespace {

// The Strauss fit counts its grid once, on threads: the same fit for every
// thread count, and its scores are strauss_score's (hxplike's), bit for bit.
TEST(ParallelFit, SameFitForEveryThreadCountAndTheRoutinesScores) {
  const hxpp::core::Region unit{0, 1, 0, 1};
  Model inhibition;  // regular: the score changes sign inside (0, 1)
  inhibition.kind = ModelKind::inhibition;
  inhibition.r = 0.012;
  std::vector<double> x(3000), y(3000);
  Workspace work;
  simulate_seeded(inhibition, unit, 5, 3000, x.data(), y.data(), work);
  const Window l = make_window({0, 1, 1, 0.5, 0.5, 0}, {0, 0, 0.5, 0.5, 1, 1}, {6});
  for (bool grid : {false, true}) {
    const StraussFit one = fit_strauss(unit, x.data(), y.data(), 3000, 0.05, 60, grid, 1);
    EXPECT_TRUE(one.sign_change) << one.note;
    for (unsigned threads : {2u, 3u, 7u, 0u}) {
      const StraussFit f = fit_strauss(unit, x.data(), y.data(), 3000, 0.05, 60, grid, threads);
      EXPECT_EQ(f.c, one.c) << threads;
      EXPECT_EQ(f.evaluations, one.evaluations);
    }
    EXPECT_EQ(one.score_lower,
              strauss_score(unit, x.data(), y.data(), 3000, one.lower, 0.05, 60, one.target, grid));
    EXPECT_EQ(one.score_upper,
              strauss_score(unit, x.data(), y.data(), 3000, 1.0, 0.05, 60, one.target, grid));
  }
  const StraussFit w1 = fit_strauss(l, x.data(), y.data(), 3000, 0.05, 40, 1);
  const StraussFit w4 = fit_strauss(l, x.data(), y.data(), 3000, 0.05, 40, 4);
  EXPECT_EQ(w1.c, w4.c);
  EXPECT_EQ(w1.score_upper, strauss_score(l, x.data(), y.data(), 3000, 1.0, 0.05, 40, w1.target));
}

}  // namespace
