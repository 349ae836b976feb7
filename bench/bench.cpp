// Timings of the library's routines against plain transcriptions of them,
// measured side by side in one run; the ratios close the report.
//   hxpp_bench            full sizes
//   hxpp_bench --smoke    small sizes, for a quick run that only shows the
//                         benchmarks still build and run
// Other arguments go to Google Benchmark (--benchmark_filter=... etc.).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/core.h"
#include "core/window_core.h"
#include "hxpp.h"
#include "hxpp_host.h"
#include "reference/literal_routines.h"
#include "second_order/khat_reference.h"
#include "support/grid_workspace.h"

namespace {

// Limits in the order hxrect takes them: lower and upper x, then lower and upper y.
constexpr double unit[4] = {0.0, 1.0, 0.0, 1.0};

struct Pattern {
  std::vector<double> x, y;
};

// The fixed seed gives every variant and every run of the program the same points. x and y are
// drawn in separate statements because the order of the two draws is part of the pattern.
Pattern uniform(std::int32_t n, std::uint64_t seed) {
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Pattern p{std::vector<double>(n), std::vector<double>(n)};
  for (std::int32_t i = 0; i < n; ++i) {
    p.x[i] = u(gen);
    p.y[i] = u(gen);
  }
  return p;
}

using Workspace = GridWorkspace;

// Writes 100 bins, so out must hold at least that many. dmin and maxdev are outputs the routine
// requires; they are dropped here. The counts are local copies because the routine takes them by
// address.
void khat(const Pattern &p, double rmax, bool grid, std::vector<double> &out) {
  std::int32_t n = static_cast<std::int32_t>(p.x.size()), k = 100;
  double dmin, maxdev;
  if (grid) {
    Workspace w(n, Workspace::khat);
    hxkhat_rect_grid(p.x.data(), p.y.data(), &n, &k, out.data(), &dmin, &maxdev, &rmax,
                     w.iw.data(), &w.li, w.dw.data(), &w.ld);
  } else {
    hxkhat_rect(p.x.data(), p.y.data(), &n, &k, out.data(), &dmin, &maxdev, &rmax);
  }
}

// A window of one ring: the rings' arguments of the hxwin_ routines, and
// the box of its vertices.
struct WindowArgs {
  std::vector<double> x, y;
  std::int32_t len, rings = 1;
  // Lower x, upper x, lower y, upper y, as hxrect expects.
  double box[4];
};

// A non-convex ring about (0.5, 0.5), like the outline of an island: radius
// 0.4 with a 7-fold wave and a finer 61-fold one.
WindowArgs wiggly_polygon(std::int32_t nv) {
  // The radius stays between 0.33 and 0.47, so the ring lies inside the unit square and, with one
  // radius per angle, does not cross itself. With nv = 500 each of the 61 fine waves gets about 8
  // vertices; far fewer vertices would lose them. The first vertex is not repeated at the end.
  WindowArgs w{std::vector<double>(nv), std::vector<double>(nv), nv, 1, {}};
  for (std::int32_t i = 0; i < nv; ++i) {
    const double a = 2.0 * 3.141592653589793 * i / nv;
    const double r = 0.4 + 0.06 * std::sin(7 * a) + 0.01 * std::sin(61 * a);
    w.x[i] = 0.5 + r * std::cos(a);
    w.y[i] = 0.5 + r * std::sin(a);
  }
  w.box[0] = *std::min_element(w.x.begin(), w.x.end());
  w.box[1] = *std::max_element(w.x.begin(), w.x.end());
  w.box[2] = *std::min_element(w.y.begin(), w.y.end());
  w.box[3] = *std::max_element(w.y.begin(), w.y.end());
  return w;
}

// The workspace hxwin_work asks for n points.
struct WindowWork {
  std::int32_t li = 0, ld = 0;
  std::vector<std::int32_t> iw;
  std::vector<double> dw;
  // hxwin_work must run first, since it fills in li and ld, the lengths both buffers are then
  // given. The same n has to go to the routine that uses the workspace.
  WindowWork(WindowArgs &w, std::int32_t n) {
    hxwin_work(w.x.data(), w.y.data(), &w.len, &w.rings, &n, &li, &ld);
    iw.resize(li);
    dw.resize(ld);
  }
};

// hxwin_khat with 100 bins, its workspace allocated in the call.
void window_khat(WindowArgs &w, const Pattern &p, double rmax, std::vector<double> &out) {
  std::int32_t n = static_cast<std::int32_t>(p.x.size()), k = 100;
  double dmin, maxdev;
  WindowWork ws(w, n);
  hxwin_khat(p.x.data(), p.y.data(), &n, &k, out.data(), &dmin, &maxdev, &rmax, w.x.data(), w.y.data(),
             &w.len, &w.rings, ws.iw.data(), &ws.li, ws.dw.data(), &ws.ld);
}

// The core's threaded form on all cores (it allocates its own buffers).
void window_khat_threaded(WindowArgs &w, const Pattern &p, double rmax, std::vector<double> &out) {
  std::int32_t k = 100;
  double dmin, maxdev;
  // The member for a prebuilt index is left at its default, so the timed call is not handed one as
  // a window from make_window would be.
  const hxpp::core::WindowRings rings{w.x.data(), w.y.data(), &w.len, w.rings};
  // The final 0 asks for all cores. Passing the returned status to DoNotOptimize keeps the
  // compiler from discarding it.
  benchmark::DoNotOptimize(hxpp::core::window_khat_threaded(
      rings, p.x.data(), p.y.data(), static_cast<std::int32_t>(p.x.size()), k, out.data(), dmin,
      maxdev, rmax, 0));
}

// The chain moves the points of p in place, so a caller that wants equal work in each iteration
// must restore p and the seed beforehand.
void strauss(Pattern &p, double r, std::int32_t longrun, bool grid) {
  std::int32_t n = static_cast<std::int32_t>(p.x.size());
  double c = 0.5;
  if (grid) {
    Workspace w(n);
    hximpat_grid(&n, p.x.data(), p.y.data(), &c, &r, &longrun, w.iw.data(), &w.li, w.dw.data(), &w.ld);
  } else {
    hximpat(&n, p.x.data(), p.y.data(), &c, &r, &longrun);
  }
}

void pseudo(const Pattern &p, bool grid) {
  std::int32_t n = static_cast<std::int32_t>(p.x.size()), ng = 100;
  // These values repeat the arguments of the literal::hxplike call in workloads(). Change them
  // together, or the ratio compares different problems.
  double c = 0.5, r = 0.02, target = 1.0, res;
  if (grid) {
    Workspace w(n);
    hxplike_grid(p.x.data(), p.y.data(), &n, &c, &r, &ng, &target, &res, w.iw.data(), &w.li,
                 w.dw.data(), &w.ld);
  } else {
    hxplike(p.x.data(), p.y.data(), &n, &c, &r, &ng, &target, &res);
  }
  benchmark::DoNotOptimize(res);
}

void inhibition(Pattern &p, bool grid) {
  // Seeding on each call repeats the same draws in every iteration. The seed 9 and r = 0.002 match
  // the reference body in workloads() and have to stay equal to it.
  hxpp_host_seed(9);
  std::int32_t n = static_cast<std::int32_t>(p.x.size());
  double r = 0.002;
  if (grid) {
    Workspace w(n);
    hximmat_grid(&n, p.x.data(), p.y.data(), &r, w.iw.data(), &w.li, w.dw.data(), &w.ld);
  } else {
    hximmat(&n, p.x.data(), p.y.data(), &r);
  }
}

using Body = std::function<void()>;

// All that body does is timed, including any copying or seeding it starts with.
void run(benchmark::State &state, const Body &body) {
  for (auto _ : state) body();
}

// One workload: its plain transcription and the library's routines on the
// same input. The grid variants' timings include allocating their workspace.
struct Workload {
  // Joined to a variant's name by a slash, this is the key under which the reporter finds a time,
  // so no two workloads may share a name.
  std::string name;
  std::vector<std::pair<std::string, Body>> variants;  // the first is the reference
};

// Makes the inputs once, before any timing starts. The bodies run long after this function has
// returned, so they capture by value and share the patterns through shared_ptr; a capture by
// reference would dangle.
std::vector<Workload> workloads(bool smoke) {
  std::vector<Workload> all;
  const reference::Region kr{0, 1, 0, 1};
  const literal::Region lr{0, 1, 0, 1};

  {  // K-function, n uniform points, 100 bins, rmax 0.25
    const std::int32_t n = smoke ? 1000 : 20000;
    auto p = std::make_shared<Pattern>(uniform(n, 1));
    // The variants overwrite one result buffer, which works because the benchmarks run one after
    // another.
    auto out = std::make_shared<std::vector<double>>(100);
    all.push_back({"hxkhat_rect n=" + std::to_string(n) + " rmax=0.25",
                   {{"reference",
                     [=] { benchmark::DoNotOptimize(reference::khat(kr, p->x, p->y, 100, 0.25)); }},
                    {"library", [=] { khat(*p, 0.25, false, *out); }},
                    {"grid", [=] { khat(*p, 0.25, true, *out); }}}});
  }
  {  // large patterns, small limit: the grid variant
    // Away from the edges a point has about 100,000 * pi * 0.005^2 = 8 neighbours within rmax
    // here, against 20,000 * pi * 0.25^2 = 3,900 in the workload above.
    const std::int32_t n = smoke ? 5000 : 100000;
    auto p = std::make_shared<Pattern>(uniform(n, 11));
    auto out = std::make_shared<std::vector<double>>(100);
    all.push_back({"hxkhat_rect n=" + std::to_string(n) + " rmax=0.005",
                   {{"reference",
                     [=] { benchmark::DoNotOptimize(reference::khat(kr, p->x, p->y, 100, 0.005)); }},
                    {"library", [=] { khat(*p, 0.005, false, *out); }},
                    {"grid", [=] { khat(*p, 0.005, true, *out); }}}});
    // With a single variant, this workload is its own reference and its ratio prints as 1.0x. A
    // million points make about 5e11 pairs.
    const std::int32_t big = smoke ? 100000 : 1000000;
    auto q = std::make_shared<Pattern>(uniform(big, 12));
    all.push_back({"hxkhat_rect n=" + std::to_string(big) + " rmax=0.005",
                   {{"grid", [=] { khat(*q, 0.005, true, *out); }}}});
  }
  {  // Strauss chain, long run
    const std::int32_t n = smoke ? 200 : 2000;
    auto start = std::make_shared<Pattern>(uniform(n, 2));
    auto p = std::make_shared<Pattern>();
    // Without the copy each iteration would continue from the pattern the last one left, and
    // without the seed it would draw other numbers. All three variants call it inside the timed
    // body, so its small cost falls on each alike.
    auto reset = [=] {
      *p = *start;
      hxpp_host_seed(7);
    };
    all.push_back({"hximpat n=" + std::to_string(n) + " c=0.5 r=0.02 long",
                   {{"reference",
                     [=] {
                       reset();
                       // The 0.5 here is the c that strauss() fixes for the other two variants.
                       literal::hximpat(lr, n, p->x.data(), p->y.data(), 0.5, 0.02, 1);
                     }},
                    {"library", [=] { reset(); strauss(*p, 0.02, 1, false); }},
                    {"grid", [=] { reset(); strauss(*p, 0.02, 1, true); }}}});
  }
  {  // Strauss chain, large pattern, short run
    // Ten times the points of the chain above, with a smaller r and the long run switched off; the
    // seed and the copied start play the same part.
    const std::int32_t n = smoke ? 2000 : 20000;
    auto start = std::make_shared<Pattern>(uniform(n, 6));
    auto p = std::make_shared<Pattern>();
    auto reset = [=] {
      *p = *start;
      hxpp_host_seed(8);
    };
    all.push_back({"hximpat n=" + std::to_string(n) + " c=0.5 r=0.005",
                   {{"reference",
                     [=] {
                       reset();
                       literal::hximpat(lr, n, p->x.data(), p->y.data(), 0.5, 0.005, 0);
                     }},
                    {"library", [=] { reset(); strauss(*p, 0.005, 0, false); }},
                    {"grid", [=] { reset(); strauss(*p, 0.005, 0, true); }}}});
  }
  {  // pseudo-likelihood score
    const std::int32_t n = smoke ? 500 : 5000;
    auto p = std::make_shared<Pattern>(uniform(n, 3));
    all.push_back({"hxplike n=" + std::to_string(n) + " ng=100 r=0.02",
                   {{"reference",
                     [=] {
                       benchmark::DoNotOptimize(
                           literal::hxplike(lr, p->x.data(), p->y.data(), n, 0.5, 0.02, 100, 1.0));
                     }},
                    {"library", [=] { pseudo(*p, false); }},
                    {"grid", [=] { pseudo(*p, true); }}}});
  }
  {  // sequential inhibition
    const std::int32_t n = smoke ? 2000 : 20000;
    auto p = std::make_shared<Pattern>(uniform(n, 4));
    all.push_back({"hximmat n=" + std::to_string(n) + " r=0.002",
                   {{"reference",
                     [=] {
                       hxpp_host_seed(9);
                       literal::hximmat(lr, n, p->x.data(), p->y.data(), 0.002);
                     }},
                    {"library", [=] { inhibition(*p, false); }},
                    {"grid", [=] { inhibition(*p, true); }}}});
  }
  {  // L-hat in a polygon of 500 vertices, rmax a quarter of its box's shorter side
    const std::int32_t n = smoke ? 1000 : 10000;
    auto win = std::make_shared<WindowArgs>(wiggly_polygon(500));
    auto p = std::make_shared<Pattern>(Pattern{std::vector<double>(n), std::vector<double>(n)});
    {
      // The inner block frees this workspace before the bodies are built; the points it helps draw
      // stay in p for all three variants.
      WindowWork w(*win, n);
      hxpp_host_seed(10);
      // The routine takes the count by address, and n is const.
      std::int32_t nn = n;
      hxwin_pdata(&nn, p->x.data(), p->y.data(), win->x.data(), win->y.data(), &win->len, &win->rings,
                  w.iw.data(), &w.li, w.dw.data(), &w.ld);
    }
    // A box of 0.9 by 0.92 would give 0.225, which the name below shows by cutting "0.225000" to
    // five characters.
    const double rmax = 0.25 * std::min(win->box[1] - win->box[0], win->box[3] - win->box[2]);
    auto out = std::make_shared<std::vector<double>>(100);
    all.push_back({"hxwin_khat n=" + std::to_string(n) + " nv=500 rmax=" + std::to_string(rmax).substr(0, 5),
                   {{"rectangle (box)",
                     [=] {
                       // hxrect sets the region that the rectangle routines use from then on. It
                       // has to be set back to the unit square after the call, because the other
                       // workloads count on the region main() sets. The ratio of this workload
                       // compares a polygon with its bounding box on the same points, not with a
                       // transcription.
                       hxrect(win->box);
                       khat(*p, rmax, false, *out);
                       hxrect(unit);
                     }},
                    {"window", [=] { window_khat(*win, *p, rmax, *out); }},
                    {"window, all cores", [=] { window_khat_threaded(*win, *p, rmax, *out); }}}});
  }
  {  // point in polygon: a star of 1000 vertices, 1000 test points
    const std::int32_t nv = 1000, npts = 1000;
    auto poly = std::make_shared<Pattern>(Pattern{std::vector<double>(nv), std::vector<double>(nv)});
    for (std::int32_t i = 0; i < nv; ++i) {
      // Odd vertices lie at radius 0.5 and even ones at 0.3, which makes 500 spikes. nv must be
      // even for the pattern to close: vertex 999 is a tip and vertex 0 a notch.
      const double a = 2.0 * 3.141592653589793 * i / nv, rad = i % 2 ? 0.5 : 0.3;
      poly->x[i] = 0.5 + rad * std::cos(a);
      poly->y[i] = 0.5 + rad * std::sin(a);
    }
    auto pts = std::make_shared<Pattern>(uniform(npts, 5));
    all.push_back({"W_point_in_polygon nv=1000 (1000 points)",
                   {{"reference",
                     [=] {
                       // Summing the answers and handing over the total keeps the compiler from
                       // removing the calls.
                       std::int32_t s = 0;
                       for (std::int32_t i = 0; i < npts; ++i)
                         s += literal::point_in_polygon(pts->x[i], pts->y[i], poly->x.data(), poly->y.data(), nv);
                       benchmark::DoNotOptimize(s);
                     }},
                    {"library", [=] {
                       std::int32_t s = 0, in, nn = nv;
                       for (std::int32_t i = 0; i < npts; ++i) {
                         W_point_in_polygon(&pts->x[i], &pts->y[i], poly->x.data(), poly->y.data(), &nn, &in);
                         s += in;
                       }
                       benchmark::DoNotOptimize(s);
                     }}}});
  }
  return all;
}

// The thread counts of the scaling table, the last one all cores.
std::vector<unsigned> thread_counts() {
  // May be 0 when the count is unknown; the loop then adds nothing and the list is just 1. With 6
  // cores it is 1, 2, 4, 6, and with 8 it is 1, 2, 4, 8, where the strict comparison avoids a
  // second 8.
  const unsigned all = std::thread::hardware_concurrency();
  std::vector<unsigned> t;
  for (unsigned k : {1u, 2u, 4u, 8u})
    if (k < all) t.push_back(k);
  t.push_back(all > 0 ? all : 1);
  return t;
}

std::string threads_name(unsigned t) { return std::to_string(t) + (t == 1 ? " thread" : " threads"); }

// L-hat on 1, 2, 4, 8 and all threads, after the exported routine on one.
Workload threaded_khat(const std::string &name, std::shared_ptr<Pattern> p, double rmax, bool grid) {
  auto out = std::make_shared<std::vector<double>>(100);
  // The exported routine comes first and so is the reference: the ratio of "1 thread" shows what
  // the threaded form costs by itself, the later ones the gain from more threads.
  Workload w{name, {{grid ? "hxkhat_rect_grid" : "hxkhat_rect", [=] { khat(*p, rmax, grid, *out); }}}};
  for (unsigned t : thread_counts())
    w.variants.push_back({threads_name(t), [=] {
                            // Set anew in each run, because captured values are const in the body
                            // and the routine is given a variable of its own.
                            std::int32_t k = 100;
                            double dmin, maxdev;
                            const auto n = static_cast<std::int32_t>(p->x.size());
                            benchmark::DoNotOptimize(hxpp::core::khat_rect_threaded(
                                {0, 1, 0, 1}, p->x.data(), p->y.data(), n, k, out->data(), dmin,
                                maxdev, rmax, grid, t));
                          }});
  return w;
}

// Simulations k = 0 .. s-1 of the Strauss model, each on MtStream(seed_k):
// the uniform starting pattern, then the chain; a parallel loop over them.
void strauss_simulations(std::int32_t n, int sims, unsigned threads) {
  // Workers fetch the next k when they finish one, so a slow simulation does not hold up the
  // others. Each worker makes one fetch too many before it stops: 99 simulations on 4 threads
  // leave the counter at 103.
  std::atomic<int> next{0};
  auto work = [&] {
    // One pair of buffers per worker, reused for all its simulations and shared with no other.
    std::vector<double> x(n), y(n);
    for (int k; (k = next++) < sims;) {
      // The seed depends on k and not on the worker, so each thread count does the same
      // simulations and the times can be compared.
      hxpp::core::MtStream stream(1 + k);
      const hxpp::core::Region g{0, 1, 0, 1};
      // Fills x and y with the start that the chain then changes; both draw from the one stream,
      // so their order fixes the result.
      hxpp::core::pdata(g, stream, n, x.data(), y.data());
      benchmark::DoNotOptimize(hxpp::core::impat(g, stream, n, x.data(), y.data(), 0.5, 0.02, 1));
    }
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread works as well; for threads = 1 none is started.
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // The workers refer to next and work on this stack frame, so all must be joined before the
  // function returns.
  for (auto &th : pool) th.join();
}

std::vector<Workload> threaded_workloads(bool smoke) {
  std::vector<Workload> all;
  const std::int32_t n = smoke ? 1000 : 20000;
  // The same size and seed as the first pattern in workloads(), so the two tables time the same
  // points; the large pattern below likewise repeats seed 12.
  auto p = std::make_shared<Pattern>(uniform(n, 1));
  all.push_back(threaded_khat("L-hat n=" + std::to_string(n) + " rmax=0.25", p, 0.25, false));
  all.push_back(threaded_khat("L-hat grid n=" + std::to_string(n) + " rmax=0.25", p, 0.25, true));
  const std::int32_t big = smoke ? 100000 : 1000000;
  all.push_back(threaded_khat("L-hat grid n=" + std::to_string(big) + " rmax=0.005",
                              std::make_shared<Pattern>(uniform(big, 12)), 0.005, true));
  const std::int32_t sn = smoke ? 200 : 2000;
  const int sims = smoke ? 9 : 99;
  // There is no separate reference here: the one-thread variant comes first, so the ratios read as
  // speed-up over one thread.
  Workload w{std::to_string(sims) + " Strauss simulations n=" + std::to_string(sn), {}};
  for (unsigned t : thread_counts())
    w.variants.push_back({threads_name(t), [=] { strauss_simulations(sn, sims, t); }});
  all.push_back(w);
  return all;
}

// Prints the usual table, remembers each time, and ends with the ratio of
// every variant's time to its workload's reference.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    // function_name is the name as registered, without the suffix that UseRealTime adds to the
    // printed one, so it matches the keys built in Finalize. The time is per iteration, in the
    // benchmark's unit, milliseconds here.
    for (const Run &r : runs) times_[r.run_name.function_name] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-48s %-16s %14s %10s\n", "workload", "variant", "time", "ratio");
    for (const auto &[workload, variants] : order_) {
      // A filter can leave benchmarks out. Without its reference a workload has no ratio and is
      // skipped whole; a missing variant loses only its own row.
      if (!times_.count(workload + "/" + variants.front())) continue;
      const double ref = times_[workload + "/" + variants.front()];
      for (const std::string &v : variants) {
        if (!times_.count(workload + "/" + v)) continue;
        const double t = times_[workload + "/" + v];
        // A ratio above 1 is faster than the reference: 120 ms against 30 ms prints 4.0x.
        std::printf("%-48s %-16s %12.3f ms %9.1fx\n", workload.c_str(), v.c_str(), t, ref / t);
      }
    }
  }
  // Filled by main() before the run. It keeps the order of registration and tells which variant is
  // first, which the map, sorted by name, could not.
  std::vector<std::pair<std::string, std::vector<std::string>>> order_;

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char **argv) {
  bool smoke = false;
  std::vector<char *> args;
  for (int i = 0; i < argc; ++i) {
    // Taken out here so that Google Benchmark does not see a flag it does not know. The loop
    // starts at 0 to keep the program's name in front, where Initialize expects it.
    if (std::strcmp(argv[i], "--smoke") == 0) smoke = true;
    else args.push_back(argv[i]);
  }
  // The exported rectangle routines take no region argument, so it must be set before any body
  // runs. The transcriptions are given the same unit square explicitly.
  hxrect(unit);
  RatioReporter reporter;
  std::vector<Workload> all = workloads(smoke);
  for (Workload &w : threaded_workloads(smoke)) all.push_back(std::move(w));
  for (Workload &w : all) {
    std::vector<std::string> names;
    for (auto &[variant, body] : w.variants) {
      // A lambda cannot capture a structured binding before C++20, hence the named copy, which the
      // registered benchmark then owns.
      Body b = body;
      // Real time is needed for the threaded variants: the CPU time measured by default is the
      // main thread's and would miss the work of the others.
      benchmark::RegisterBenchmark((w.name + "/" + variant).c_str(),
                                   [b](benchmark::State &s) { run(s, b); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      names.push_back(variant);
    }
    // Must hold the same names as were registered above, in the same order, or Finalize finds no
    // times for them.
    reporter.order_.push_back({w.name, names});
  }
  int nargs = static_cast<int>(args.size());
  // Removes the flags it recognises and lowers nargs. It has to come before the run for a filter
  // to take effect.
  benchmark::Initialize(&nargs, args.data());
  std::int32_t target;
  hxsimd_target(&target);
  std::printf("vector target: %s\n", target == 2 ? "avx2" : target == 1 ? "sse2" : "scalar");
  // Calls ReportRuns as results arrive and Finalize at the end, which prints the ratios.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
