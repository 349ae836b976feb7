// The K-function estimate on several threads, bit for bit khat_rect.
//
// The pairs are cut into blocks in the order of the plain double loop (rows
// i, then j < i). Worker threads take the blocks in order and form the
// shares of each (distances and half weights, the costly part) into a
// buffer, by bin: each bin's shares go in pair order into chunks of the
// buffer that it alone fills, as bare values (with more than 1024 bins,
// bins b mod 1024 share chunks, each share beside its bin's place). Group r
// of bins holds the bins b with b mod G = r. The groups are added
// independently: each group's bin sums take the group's part of one block
// after another, in block order. Every bin
// thus receives the same additions in the same order as in the plain loop,
// while up to G adders work at once, each group under a lock of its own.
//
// Who adds: a group that comes to a block is left to the worker that filled
// it, which adds it between two runs of candidates of the block it is on
// (it is told by a flag it polls), the shares still in its cache rather
// than carried to another core; then the group goes on to the next block's
// filler. A group whose filler has not come to it within 50 microseconds
// of both the group and the block being there, or that has fallen far
// behind the filling, is added by whoever finds it (a busy machine, workers
// held up by the system), each finder taking at most one such group at a
// time. Each group sums into an array of its own (no two adders write one
// cache line); the sums go into lhat at the end.
//
// Memory: at most min(blocks, 32 T, max(2, 2^25 / C)) buffers of C shares
// (C: the most candidates a block holds, 2^16 in the plain form, and a
// chunk of 64 for each key, at most 1024 keys; 8 bytes a share, 12 with
// places), so all together at most 2^25 shares (256 MiB, 384 MiB with
// places), unless a single block needs more than half of that, touched
// only as far as used; plus 12 bytes per key for each buffer (at most 12
// KiB) and a few words per buffer, group and thread. A worker waits while
// that many blocks are held, the slowest group's next block first. Freed
// buffers go back to the worker that filled them, which takes its own
// freed last first, so that the few it uses stay in its cache. On one
// thread the shares go straight into the bins.
//
// Plain form: a block is a run of consecutive pairs of the double loop,
// rows cut anywhere. Grid form: the cell lists of second_order/block_lists.h,
// filled for all points at once on the threads; row i pairs point i with the
// prefix of its cell's list that holds the points j < i; a block is a run of
// whole rows.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "core/core.h"
#include "core/threads.h"
#include "core/watch.h"
#include "grid/cell_grid.h"
#include "grid/workspace.h"
#include "second_order/block_lists.h"
#include "second_order/estimate.h"
#include "second_order/plain_rows.h"
#include "simd/dispatch.h"

namespace {

using hxpp::core::Status;
using hxpp::khat::PairShares;
using hxpp::khat::PointSides;

#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Candidate pairs per block: well under a millisecond of work.
constexpr std::int64_t pairs_per_block = std::int64_t{1} << 16;
#else
// The fuzz build only: small patterns cut into many blocks, rows split.
constexpr std::int64_t pairs_per_block = 61;
#endif
// Buffers per thread: deep enough that a worker held up, by the system or
// by a slow block, rarely stops the others, which may run that far ahead of
// the adding (on a busy machine 8 a thread took twice as long as 32 with
// one adder at a time).
constexpr std::int64_t buffers_per_thread = 32;
// A group left to a block's filler is taken by whoever finds it once the
// filler has not come to it for this long: a running worker polls every few
// microseconds, so it has been held up by the system.
constexpr std::int64_t stale_ns = 50000;
// A group whose adding is more than this many blocks a worker behind the
// filling is added by whoever finds it, each block's filler or not, so that
// the adding catches up and the buffers do not run out.
constexpr std::int64_t behind_per_worker = 8;

// A steady clock in nanoseconds.
std::int64_t clock_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The memory bound: all buffers together hold at most ring_shares shares
// (8 bytes each, 12 with places: 256 or 384 MiB, touched only as far as
// used), unless a single block needs more than half of that; there are at
// least two buffers.
constexpr std::int64_t ring_shares = std::int64_t{1} << 25;
// A block's buffer is cut into chunks of chunk_shares shares; each key's
// shares fill chunks of their own, chained in the order they were taken.
constexpr std::int32_t chunk_shares = 64;
// Keys: the bins themselves when there are at most max_keys, so that a
// share is its value alone; else bin b goes under key b mod max_keys with
// its place b / max_keys beside it.
constexpr unsigned max_key_shift = 10;
constexpr std::int32_t max_keys = std::int32_t{1} << max_key_shift;
// Groups of bins: a power of two at least the threads, at most max_groups,
// and no more than the bins need. More groups let more adders work at
// once, but leave each fewer bins, whose additions then wait more often on
// the one just before them.
constexpr unsigned max_group_shift = 6;
constexpr unsigned max_groups = 1u << max_group_shift;

unsigned group_shift(unsigned threads, std::int32_t used) {
  unsigned s = 0;
  while ((1u << s) < threads && s < max_group_shift) ++s;
  while (s > 0 && (std::int64_t{1} << (s - 1)) >= used) --s;
  return s;
}

constexpr char no_memory[] = "Not enough memory for the estimate";

// How the shares of a block are laid out: group r adds keys r, r + G, ...
// (G = 2^shift) of the keys keys; bin b is key b, or with places, key
// b mod keys at place b / keys. A group's sums hold key k's places from
// (k / G) places on.
struct Layout {
  unsigned shift;
  std::int32_t keys;
  bool placed;
  std::int32_t places;

  Layout(unsigned threads, std::int32_t used) : shift(group_shift(threads, used)) {
    const std::int32_t groups = std::int32_t{1} << shift;
    placed = used > max_keys;
    keys = placed ? max_keys : (std::max(used, 1) + groups - 1) / groups * groups;
    places = placed ? (used - 1) / max_keys + 1 : 1;
  }
  unsigned groups() const { return 1u << shift; }
  // Where bin b's sum lies in its group's sums.
  std::size_t at(std::int32_t b, unsigned &group) const {
    const auto u = static_cast<std::uint32_t>(b);
    const std::uint32_t k = placed ? u & (max_keys - 1) : u;
    group = k & (groups() - 1);
    const std::uint32_t p = placed ? u >> max_key_shift : 0;
    return static_cast<std::size_t>(k >> shift) * static_cast<std::size_t>(places) + p;
  }
};

// The shares of one block by key, in pair order within each: key k's fill
// the chunks first[k], next[first[k]], ... (next -1 after the last), the
// last one up to position tail[k] (0: none); with places, each share with
// its bin's place. Aligned to a cache line: neighbouring buffers are
// filled by different workers.
struct alignas(64) Buffer {
  std::int32_t *place = nullptr;
  double *shares = nullptr;
  std::int32_t *next = nullptr;
  std::int32_t *first = nullptr;
  std::int64_t *tail = nullptr;
  std::int64_t chunks = 0;
  std::atomic<unsigned> left{0};  // groups that have still to add the block
};

// What a worker writes a block's shares through, in pair order: each
// key's into its current chunk (from tail, the next position), a new one
// taken when that is full; and the block's smallest pair distance.
class Pipeline;
template <bool Placed>
struct Shares {
  Buffer &buf;
  Pipeline &pipe;
  const unsigned worker;
  std::int32_t *const place;
  double *const shares;
  std::int64_t *const tail;
  double smallest = HUGE_VAL;
  std::int32_t taken = 0;  // chunks taken

  Shares(Buffer &b, Pipeline &p, unsigned w, std::int32_t keys)
      : buf(b), pipe(p), worker(w), place(b.place), shares(b.shares), tail(b.tail) {
    std::fill(tail, tail + keys, 0);
  }

  void nearest(double d) {
    if (d < smallest) smallest = d;
  }
  void bin(std::int32_t b, double share) {
    const auto u = static_cast<std::uint32_t>(b);
    const std::uint32_t k = Placed ? u & (max_keys - 1) : u;
    // A position at a chunk's start: the key has no chunk yet, or its
    // last one is full.
    if ((tail[k] & (chunk_shares - 1)) == 0) take_chunk(k);
    const std::int64_t p = tail[k]++;
    if (Placed) place[p] = static_cast<std::int32_t>(u >> max_key_shift);
    shares[p] = share;
  }
  // Chunks are taken in turn: the one after next is asked for, to be
  // written, so that its lines are here by then, wherever they were last
  // read.
  void take_chunk(std::uint32_t k) {
    const std::int32_t c = taken++;
    if (c + 2 < buf.chunks)
      for (std::int32_t e = 0; e < chunk_shares; e += 8) {
        __builtin_prefetch(shares + std::int64_t{c + 2} * chunk_shares + e, 1);
        if (Placed && e % 16 == 0)
          __builtin_prefetch(place + std::int64_t{c + 2} * chunk_shares + e, 1);
      }
    buf.next[c] = -1;
    if (tail[k] == 0)
      buf.first[k] = c;
    else
      buf.next[tail[k] / chunk_shares - 1] = c;
    tail[k] = std::int64_t{c} * chunk_shares;
  }
  // Between two runs of candidates: adds the worker's blocks the adding
  // has reached meanwhile (defined after Pipeline).
  void checkpoint();
};

// The bin sums of one group, bin b at b / G, kept a cache line apart from
// every other group's.
struct GroupSums {
  static constexpr std::size_t pad = 8;
  std::vector<double> sums;
  double *at() { return sums.data() + pad; }
};

// The chunks of a buffer for blocks of at most `capacity` shares: every
// key leaves less than a chunk unfilled.
std::int64_t chunks_per_buffer(std::int64_t capacity, std::int32_t keys) {
  return (capacity + chunk_shares - 1) / chunk_shares + keys;
}

// The buffers and the order of the adding. The blocks taken, the buffers
// and the freeing are the pipeline's lock's; each group's progress is its
// own lock's, so that adders of different groups do not wait on each other.
class Pipeline {
 public:
  // workers threads, slots buffers of chunks chunks each (from
  // chunks_per_buffer).
  Pipeline(std::int64_t blocks, unsigned workers, unsigned slots, const Layout &layout,
           std::int64_t chunks, std::int32_t used, double smallest)
      : blocks_(blocks),
        workers_(workers),
        slots_(slots),
        layout_(layout),
        groups_(layout.groups()),
        used_(used > 0 ? used : 0),
        pool_(slots),
        free_(workers),
        held_(new Held[slots]),
        group_(new Group[groups_]),
        wanted_(new Flag[workers]),
        smallest_(smallest) {
    // One allocation each for all buffers (pages touched only as used).
    const std::size_t shares = static_cast<std::size_t>(chunks) * chunk_shares;
    const auto keys = static_cast<std::size_t>(layout.keys);
    if (layout.placed) places_.reset(new std::int32_t[slots * shares]);
    shares_.reset(new double[slots * shares]);
    nexts_.reset(new std::int32_t[slots * static_cast<std::size_t>(chunks)]);
    firsts_.reset(new std::int32_t[slots * keys]);
    tails_.reset(new std::int64_t[slots * keys]);
    for (std::size_t k = 0; k < slots; ++k) {
      if (layout.placed) pool_[k].place = places_.get() + k * shares;
      pool_[k].shares = shares_.get() + k * shares;
      pool_[k].next = nexts_.get() + k * static_cast<std::size_t>(chunks);
      pool_[k].first = firsts_.get() + k * keys;
      pool_[k].tail = tails_.get() + k * keys;
      pool_[k].chunks = chunks;
    }
    // The buffers dealt out in turn, each worker's stack holding its share.
    for (auto &f : free_) f.reserve(slots);
    for (unsigned k = slots; k-- > 0;) free_[k % workers].push_back(static_cast<std::int32_t>(k));
    const std::size_t per_group =
        static_cast<std::size_t>(layout.keys / static_cast<std::int32_t>(groups_)) *
        static_cast<std::size_t>(layout.places);
    const std::int64_t now = clock_ns();
    for (unsigned r = 0; r < groups_; ++r) {
      group_[r].sums.sums.assign(per_group + 2 * GroupSums::pad, 0.0);
      group_[r].since = now;
    }
  }

  // Worker w: adds what is its to add (see add_some), or else takes the
  // next block and fills it with fill(block, shares, w), or else adds
  // anyone's blocks, until no block is left to take or add or the watch
  // (when given) is stopped; each block filled ticks it once.
  template <class Fill>
  void work(Fill &fill, unsigned w, hxpp::core::Watch *watch) {
    hxpp::core::Ticker ticker(watch, 1);
    for (;;) {
      if (add_some(w, false)) continue;
      if (ticker.stopped()) return;
      if (fill_next(fill, w)) {
        ticker.add(1);
        continue;
      }
      if (add_some(w, true)) continue;
      std::unique_lock<std::mutex> lock(mutex_);
      if (next_ == blocks_) return;
      if (next_ - freed_ < slots_) continue;
      // Every buffer is held: wait for the adding to free one, unless
      // there is something to add.
      waiting_.fetch_add(1);
      if (!addable()) changed_.wait(lock);
      waiting_.fetch_sub(1);
    }
  }

  // The bin sums into lhat, whose first used entries are 0.
  void write_sums(double *lhat) {
    for (std::int32_t b = 0; b < used_; ++b) {
      unsigned r = 0;
      const std::size_t at = layout_.at(b, r);
      lhat[b] = group_[r].sums.at()[at];
    }
  }

  double smallest() const { return smallest_; }

  // Whether a group has come to a block that worker w filled.
  bool wanted(unsigned w) const { return wanted_[w].on.load(std::memory_order_relaxed); }
  // Worker w adds what is its to add.
  void serve(unsigned w) { add_some(w, false); }

 private:
  // A filled block not yet freed: its buffer, the worker that filled it and
  // when (set before the block is, read after it), and whether every group
  // has added it.
  struct Held {
    std::atomic<std::int64_t> block{-1};
    std::int32_t buffer = -1;
    unsigned filler = 0;
    std::int64_t published = 0;
    std::atomic<bool> done{false};
  };
  // A group's sums and progress: blocks added, whether being added, and
  // the time (clock_ns) it last added.
  struct alignas(64) Group {
    std::mutex mutex;
    std::int64_t added = 0;
    std::int64_t since = 0;
    bool busy = false;
    GroupSums sums;
  };
  // Blocks [first, last) of one group to add.
  struct Run {
    unsigned group;
    std::int64_t first, last;
  };
  struct alignas(64) Flag {
    std::atomic<bool> on{false};
  };

  Held &held(std::int64_t block) const { return held_[static_cast<std::size_t>(block % slots_)]; }
  // The entry of a filled block not yet freed, else null.
  const Held *filled(std::int64_t block) const {
    const Held &h = held(block);
    return h.block.load(std::memory_order_acquire) == block ? &h : nullptr;
  }

  // Takes the next block, when a buffer is free, and fills it; false if
  // there was none to take.
  template <class Fill>
  bool fill_next(Fill &fill, unsigned w) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (next_ == blocks_ || next_ - freed_ >= slots_) return false;
    const std::int64_t block = next_++;
    const std::int32_t id = take_buffer(w);
    Buffer &buffer = pool_[id];
    lock.unlock();
    const double smallest = layout_.placed ? fill_into<true>(fill, block, buffer, w)
                                           : fill_into<false>(fill, block, buffer, w);
    lock.lock();
    if (smallest < smallest_) smallest_ = smallest;
    buffer.left.store(groups_, std::memory_order_relaxed);
    Held &h = held(block);
    h.buffer = id;
    h.filler = w;
    h.published = clock_ns();
    h.block.store(block);
    filled_.fetch_add(1, std::memory_order_relaxed);
    if (waiting_.load() > 0) changed_.notify_all();
    return true;
  }

  // Fills the block's shares into the buffer; its smallest pair distance.
  template <bool Placed, class Fill>
  double fill_into(Fill &fill, std::int64_t block, Buffer &buffer, unsigned w) {
    Shares<Placed> out(buffer, *this, w, layout_.keys);
    fill(block, out, w);
    return out.smallest;
  }

  // A free buffer: w's freed last, else another worker's. There is one,
  // as fewer blocks than buffers are held.
  std::int32_t take_buffer(unsigned w) {
    for (unsigned k = 0;; ++k) {
      std::vector<std::int32_t> &f = free_[(w + k) % workers_];
      if (f.empty()) continue;
      const std::int32_t id = f.back();
      f.pop_back();
      return id;
    }
  }

  // Group r's shares of one block into its sums, key by key, each in pair
  // order. Every line of the group's chunks is asked for first, so that
  // the lines of a buffer another core filled come in together rather than
  // one chunk after another.
  void add_group(const Buffer &b, unsigned r, double *sums) const {
    const std::int32_t step = static_cast<std::int32_t>(groups_);
    for (std::int32_t k = static_cast<std::int32_t>(r); k < layout_.keys; k += step) {
      if (b.tail[k] == 0) continue;
      for (std::int32_t c = b.first[k]; c >= 0; c = b.next[c])
        for (std::int32_t e = 0; e < chunk_shares; e += 8) {
          __builtin_prefetch(b.shares + std::int64_t{c} * chunk_shares + e);
          if (layout_.placed && e % 16 == 0)
            __builtin_prefetch(b.place + std::int64_t{c} * chunk_shares + e);
        }
    }
    for (std::int32_t k = static_cast<std::int32_t>(r); k < layout_.keys; k += step) {
      double *key_sums = sums + static_cast<std::size_t>(k >> layout_.shift) *
                                    static_cast<std::size_t>(layout_.places);
      if (b.tail[k] == 0) continue;
      for (std::int32_t c = b.first[k]; c >= 0; c = b.next[c]) {
        const std::int64_t from = std::int64_t{c} * chunk_shares;
        const std::int64_t to = b.next[c] >= 0 ? from + chunk_shares : b.tail[k];
        if (layout_.placed) {
          for (std::int64_t e = from; e < to; ++e)
            key_sums[b.place[e]] = key_sums[b.place[e]] + b.shares[e];
        } else {
          double sum = key_sums[0];
          for (std::int64_t e = from; e < to; ++e) sum = sum + b.shares[e];
          key_sums[0] = sum;
        }
      }
    }
  }

  // The run group r can add at time now (first == last when none): its
  // next block and those filled right after it by the same worker. Unless
  // any, only blocks w filled (their shares still in its cache), or those
  // of a worker that has not come to add them for stale_ns since both the
  // group and the block were there, unless the group is far behind. Group
  // r's lock held.
  Run run_of(unsigned r, unsigned w, bool any, std::int64_t now) const {
    const Group &g = group_[r];
    Run run{r, g.added, g.added};
    if (g.busy || g.added == blocks_) return run;
    const Held *head = filled(g.added);
    if (head == nullptr) return run;
    const unsigned filler = head->filler;
    const std::int64_t count = filled_.load(std::memory_order_relaxed);
    // Far behind the filling, the group is anyone's.
    if (count - g.added > behind_per_worker * workers_) any = true;
    if (!any && filler != w && now - std::max(g.since, head->published) < stale_ns) return run;
    run.last = g.added + 1;
    for (const Held *h; run.last < blocks_ && (h = filled(run.last)) != nullptr; ++run.last)
      if (!any && h->filler != filler) break;
    return run;
  }

  // Whether some group has a run to add.
  bool addable() {
    for (unsigned r = 0; r < groups_; ++r) {
      std::lock_guard<std::mutex> g(group_[r].mutex);
      const Run run = run_of(r, 0, true, 0);
      if (run.first < run.last) return true;
    }
    return false;
  }

  // Takes every group that has a run of w's blocks and at most one of
  // another's (see run_of), and adds them, each given back as soon as it
  // is added, so that the filler of its next block can go on with it; false
  // if there was none. Groups another worker has left are thus shared out
  // among those that find them.
  bool add_some(unsigned w, bool any) {
    wanted_[w].on.store(false, std::memory_order_relaxed);
    const std::int64_t now = clock_ns();
    Run runs[max_groups];
    unsigned taken = 0;
    bool foreign = false;
    for (unsigned k = 0; k < groups_; ++k) {
      const unsigned r = (w + k) & (groups_ - 1);
      std::lock_guard<std::mutex> g(group_[r].mutex);
      const Run run = run_of(r, w, any, now);
      if (run.first == run.last) continue;
      const bool own = filled(run.first)->filler == w;
      if (!own && foreign) continue;
      foreign = foreign || !own;
      group_[r].busy = true;
      runs[taken++] = run;
    }
    for (unsigned k = 0; k < taken; ++k) {
      const Run &run = runs[k];
      double *sums = group_[run.group].sums.at();
      // The blocks of a run stay held until their group has added them.
      for (std::int64_t block = run.first; block < run.last; ++block)
        add_group(pool_[filled(block)->buffer], run.group, sums);
      finish_run(run, w);
    }
    return taken > 0;
  }

  // After w has added a run: the group is free again and its next block,
  // when another worker filled it, wanted by that worker; the blocks every
  // group has now added are freed.
  void finish_run(const Run &run, unsigned w) {
    bool freeing = false;
    Group &g = group_[run.group];
    {
      std::lock_guard<std::mutex> lock(g.mutex);
      g.busy = false;
      g.added = run.last;
      g.since = clock_ns();
      const Held *next = run.last < blocks_ ? filled(run.last) : nullptr;
      if (next != nullptr && next->filler != w)
        wanted_[next->filler].on.store(true, std::memory_order_relaxed);
      // Counted down within the group's lock, so that each group's
      // additions of one block follow those of the block before.
      for (std::int64_t block = run.first; block < run.last; ++block) {
        Held &h = held(block);
        if (pool_[h.buffer].left.fetch_sub(1, std::memory_order_acq_rel) != 1) continue;
        h.done.store(true, std::memory_order_release);
        freeing = true;
      }
    }
    if (freeing || waiting_.load() > 0) free_done();
  }

  // Frees, in block order, the blocks every group has added all of whose
  // predecessors are freed, each buffer onto its filler's stack; wakes
  // waiting workers: they may fill a freed buffer or add a group given
  // back.
  void free_done() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Held *h; freed_ < next_ && (h = &held(freed_))->done.load(std::memory_order_acquire);
         ++freed_) {
      free_[h->filler].push_back(h->buffer);
      h->done.store(false, std::memory_order_relaxed);
      h->block.store(-1, std::memory_order_relaxed);
    }
    if (waiting_.load() > 0) changed_.notify_all();
  }

  const std::int64_t blocks_, workers_, slots_;
  const Layout layout_;
  const unsigned groups_;
  const std::int32_t used_;
  // The buffers, and a stack of free ones for each worker, the last freed
  // on top: taken again first, it is the likeliest still in cache.
  std::unique_ptr<std::int32_t[]> places_, nexts_, firsts_;
  std::unique_ptr<std::int64_t[]> tails_;
  std::unique_ptr<double[]> shares_;
  std::vector<Buffer> pool_;
  std::vector<std::vector<std::int32_t>> free_;
  // The blocks from freed_ to next_, block k at k mod slots.
  std::unique_ptr<Held[]> held_;
  std::unique_ptr<Group[]> group_;
  std::unique_ptr<Flag[]> wanted_;  // set: a group has come to the worker's block
  // What the workers change, on lines of its own.
  alignas(64) std::atomic<std::int64_t> filled_{0};  // blocks filled
  alignas(64) std::atomic<unsigned> waiting_{0};      // workers waiting for a buffer
  alignas(64) double smallest_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t next_ = 0;   // the next block to take
  std::int64_t freed_ = 0;  // blocks freed
};

template <bool Placed>
void Shares<Placed>::checkpoint() {
  if (pipe.wanted(worker)) pipe.serve(worker);
}

// Row i of the plain double loop starts at pair i (i - 1) / 2.
std::int64_t row_start(std::int64_t i) { return i * (i - 1) / 2; }

// The row that holds pair p.
std::int64_t row_of(std::int64_t p) {
  auto i = static_cast<std::int64_t>((1.0 + std::sqrt(1.0 + 8.0 * static_cast<double>(p))) / 2.0);
  while (i > 1 && row_start(i) > p) --i;
  while (row_start(i + 1) <= p) ++i;
  return i;
}

// Plain form: block b holds pairs [b B, (b + 1) B) of the double loop.
struct PlainBlocks {
  const hxpp::simd::Kernels &kern;
  const PairShares &shares;
  const double *x, *y;
  std::int64_t pairs;

  std::int64_t count() const { return (pairs + pairs_per_block - 1) / pairs_per_block; }
  template <class Out>
  void operator()(std::int64_t block, Out &out, unsigned) const {
    std::int64_t p = block * pairs_per_block;
    const std::int64_t end = std::min(pairs, p + pairs_per_block);
    std::int64_t i = row_of(p);
    std::int64_t j0 = p - row_start(i);
    while (p < end) {
      const std::int64_t j1 = std::min(i, j0 + (end - p));
      hxpp::khat::plain_row(kern, shares, x, y, static_cast<std::int32_t>(i),
                            static_cast<std::int32_t>(j0), static_cast<std::int32_t>(j1), out);
      p += j1 - j0;
      ++i;
      j0 = 0;
    }
  }
};

// Storage of n T, left unwritten: large arrays are aligned to 2 MiB and, on
// Linux, asked to be backed by huge pages, so that the threads filling them
// meet few page faults.
struct FreeDeleter {
  void operator()(void *p) const { std::free(p); }
};
template <class T>
using BigArray = std::unique_ptr<T[], FreeDeleter>;

template <class T>
BigArray<T> big_array(std::size_t n) {
  constexpr std::size_t huge = std::size_t{1} << 21;
  const std::size_t bytes = (n * sizeof(T) + huge - 1) / huge * huge;
  void *p = std::aligned_alloc(huge, bytes > 0 ? bytes : huge);
  if (p == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  madvise(p, bytes, MADV_HUGEPAGE);
#endif
  return BigArray<T>(static_cast<T *>(p));
}

// The grid form's lists, filled for all points at once: list c holds the
// points of c's block in increasing index, and point i's pairs are those
// with the first prefix[i] points of its cell's list (the j < i).
struct FilledLists {
  // The lists' storage (as make_lists lays it out), left unwritten until
  // the threads fill it, so that they also touch its memory first.
  BigArray<std::int32_t> iwork;
  BigArray<double> dwork;
  // Point i's cell, and its prefix when it is in one: written by the
  // threads, never cleared.
  std::unique_ptr<std::int32_t[]> cell, prefix;
  hxpp::grid::CellGrid grid{};
  std::int32_t longest = 0;  // the longest list

  hxpp::khat::BlockLists lists() const {
    return {grid, iwork.get(), iwork.get() + grid.cells() + 1, dwork.get()};
  }
};

// The share [begin, end) of n items of worker w of t.
struct Share {
  std::int32_t begin, end;
};

Share share_of(std::int32_t n, unsigned w, unsigned t) {
  return {static_cast<std::int32_t>(std::int64_t{n} * w / t),
          static_cast<std::int32_t>(std::int64_t{n} * (w + 1) / t)};
}

// Fills the lists on t threads, each appending the points of its own range
// of indices: with the points of every earlier range counted first, each
// range's entries of a list follow those of the ranges before it, so every
// list comes out in increasing index, as the sequential appends give it.
void fill_lists(FilledLists &f, const double *x, const double *y, std::int32_t n,
                double limit, unsigned threads) {
  double box[4] = {0.0, 0.0, 0.0, 0.0};
  hxpp::grid::finite_box(x, y, n, box);
  f.grid = hxpp::grid::make_grid(box[0], box[1], box[2], box[3], limit, hxpp::grid::max_cells(n));
  std::int32_t li = 0, ld = 0;
  hxpp::grid::khat_work_sizes(n, li, ld);  // checked by the caller
  f.iwork = big_array<std::int32_t>(li);
  f.dwork = big_array<double>(ld);
  f.cell.reset(new std::int32_t[n]);
  f.prefix.reset(new std::int32_t[n]);
  const hxpp::grid::CellGrid &g = f.grid;
  const std::int32_t cells = g.cells();
  const unsigned t = hxpp::core::thread_count(threads, n / 4096 + 1);
  // before[w * cells + c]: points of range w in cell c, then those of the
  // ranges before w; cursor[w * cells + c]: the position in list c where
  // range w's entries go next. Each range's rows are its thread's to clear
  // and fill.
  const std::size_t per_range = static_cast<std::size_t>(cells);
  std::unique_ptr<std::int32_t[]> before(new std::int32_t[t * per_range]);
  std::unique_ptr<std::int32_t[]> cursor(new std::int32_t[t * per_range]);
  std::vector<std::int32_t> in_cell(cells, 0);
  hxpp::core::run_threads(t, [&](unsigned w) {
    const Share r = share_of(n, w, t);
    std::int32_t *cnt = before.get() + w * per_range;
    std::fill(cnt, cnt + cells, 0);
    for (std::int32_t i = r.begin; i < r.end; ++i) {
      f.cell[i] = g.cell_of(x[i], y[i]);
      if (f.cell[i] >= 0) ++cnt[f.cell[i]];
    }
  });
  for (unsigned w = 0; w < t; ++w) {
    std::int32_t *cnt = before.get() + w * per_range;
    for (std::int32_t c = 0; c < cells; ++c) {
      const std::int32_t k = cnt[c];
      cnt[c] = in_cell[c];
      in_cell[c] += k;
    }
  }
  hxpp::khat::BlockLists l = f.lists();
  // The lists' bounds as make_lists sets them: room for the points of each
  // cell's block, over all ranges.
  l.start[0] = 0;
  for (std::int32_t c = 0; c < cells; ++c) {
    const hxpp::khat::Block b = hxpp::khat::block_of(g, c);
    std::int32_t size = 0;
    for (std::int32_t cy = b.y0; cy <= b.y1; ++cy)
      for (std::int32_t cx = b.x0; cx <= b.x1; ++cx) size += in_cell[cx + g.ax.cells * cy];
    l.start[c + 1] = l.start[c] + size;
    l.filled[c] = size;
    f.longest = std::max(f.longest, size);
  }
  hxpp::core::run_threads(t, [&](unsigned w) {
    const std::int32_t *ahead = before.get() + w * per_range;
    std::int32_t *cur = cursor.get() + w * per_range;
    for (std::int32_t c = 0; c < cells; ++c) {
      const hxpp::khat::Block b = hxpp::khat::block_of(g, c);
      std::int32_t at = l.start[c];
      for (std::int32_t cy = b.y0; cy <= b.y1; ++cy)
        for (std::int32_t cx = b.x0; cx <= b.x1; ++cx) at += ahead[cx + g.ax.cells * cy];
      cur[c] = at;
    }
    const Share r = share_of(n, w, t);
    for (std::int32_t i = r.begin; i < r.end; ++i) {
      const std::int32_t c = f.cell[i];
      if (c < 0) continue;
      f.prefix[i] = cur[c] - l.start[c];
      const hxpp::khat::Block b = hxpp::khat::block_of(g, c);
      for (std::int32_t cy = b.y0; cy <= b.y1; ++cy)
        for (std::int32_t cx = b.x0; cx <= b.x1; ++cx) {
          const std::int32_t p = cur[cx + g.ax.cells * cy]++;
          l.xy[2 * p] = x[i];
          l.xy[2 * p + 1] = y[i];
        }
    }
  });
}

// Grid form: rows [rows[b], rows[b + 1]) in block b.
struct GridBlocks {
  const PairShares &shares;
  const double *x, *y;
  FilledLists &lists;
  std::vector<std::int32_t> rows;

  std::int64_t count() const { return static_cast<std::int64_t>(rows.size()) - 1; }

  template <class Out>
  void operator()(std::int64_t block, Out &out, unsigned) const {
    const hxpp::khat::BlockLists l = lists.lists();
    const std::int32_t end = rows[block + 1];
    for (std::int32_t i = rows[block]; i < end; ++i) {
      if (end - i > 2 * hxpp::khat::ahead && lists.cell[i + 2 * hxpp::khat::ahead] >= 0)
        hxpp::khat::prefetch_bounds(l, lists.cell[i + 2 * hxpp::khat::ahead]);
      if (end - i > hxpp::khat::ahead && lists.cell[i + hxpp::khat::ahead] >= 0)
        hxpp::khat::prefetch_prefix(l, lists.cell[i + hxpp::khat::ahead],
                                    lists.prefix[i + hxpp::khat::ahead]);
      if (lists.cell[i] >= 0)
        hxpp::khat::list_row(l, lists.cell[i], lists.prefix[i], shares, x[i], y[i], out);
      out.checkpoint();
    }
  }
};

// Blocks of whole rows with at most pairs_per_block candidates each (a row
// with more stands alone).
GridBlocks grid_blocks(const PairShares &shares, const double *x, const double *y,
                       std::int32_t n, FilledLists &lists) {
  GridBlocks g{shares, x, y, lists, {0}};
  std::int64_t in_block = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int64_t candidates = lists.cell[i] >= 0 ? lists.prefix[i] : 0;
    if (in_block > 0 && in_block + candidates > pairs_per_block) {
      g.rows.push_back(i);
      in_block = 0;
    }
    in_block += candidates;
  }
  g.rows.push_back(n);
  return g;
}

// The estimate from the pairs of the blocks: the buffers allocated first,
// then the output cleared and the blocks run on the threads, the watch (when
// given) ticked once a block. Cancelled when the watch stopped it. One
// thread adds each block's shares straight into the bins.
template <class Blocks>
Status estimate(Blocks &blocks, std::int64_t capacity, unsigned threads,
                const hxpp::khat::Binning &bins, std::int32_t requested, std::int32_t &nbins,
                double *lhat, double &dmin, double &maxdev, double rmax,
                hxpp::core::Watch *watch) {
  const std::int64_t count = blocks.count();
  const unsigned t = hxpp::core::thread_count(threads, count);
  if (t == 1) {
    hxpp::khat::start_output(bins, requested, nbins, lhat);
    hxpp::khat::DirectSums direct{lhat, rmax};
    if (watch != nullptr) watch->begin(count);
    hxpp::core::Ticker ticker(watch, 1);
    for (std::int64_t block = 0; block < count; ++block) {
      blocks(block, direct, 0);
      if (!ticker.add(1)) return Status::cancelled();
    }
    hxpp::khat::finish_output(bins, direct.smallest, lhat, dmin, maxdev);
    return {};
  }
  const Layout layout(t, bins.used);
  const std::int64_t chunks = chunks_per_buffer(capacity, layout.keys);
  const std::int64_t slots = std::min(
      {count, t * buffers_per_thread, std::max<std::int64_t>(2, ring_shares / (chunks * chunk_shares))});
  Pipeline pipeline(count, t, static_cast<unsigned>(slots), layout, chunks, bins.used, rmax);
  hxpp::khat::start_output(bins, requested, nbins, lhat);
  if (watch != nullptr) watch->begin(count);
  hxpp::core::run_threads(t, [&](unsigned w) { pipeline.work(blocks, w, watch); }, watch);
  if (watch != nullptr && watch->stopped()) return Status::cancelled();
  pipeline.write_sums(lhat);
  hxpp::khat::finish_output(bins, pipeline.smallest(), lhat, dmin, maxdev);
  return {};
}

}  // namespace

namespace hxpp::core {

Status khat_rect_threaded(const Region &region, const double *x, const double *y,
                          std::int32_t n, std::int32_t &nbins, double *lhat, double &dmin,
                          double &maxdev, double rmax, bool grid, unsigned threads,
                          Watch *watch) {
  const std::int32_t requested = nbins;
  khat::Binning bins;
  if (Status s = khat::derive_checked(region, n, requested, rmax, bins); !s) return s;
  const simd::Kernels &kern = simd::kernels();
  const PairShares shares{region, bins};
  const std::int32_t count = n > 0 ? n : 0;
  // Everything is allocated before the first write, so a call that finds
  // too little memory changes nothing.
  try {
    if (!grid) {
      PlainBlocks blocks{kern, shares, x, y, std::int64_t{count} * (count - 1) / 2};
      return estimate(blocks, pairs_per_block, threads, bins, requested, nbins, lhat, dmin, maxdev,
                      rmax, watch);
    }
    std::int32_t li = 0, ld = 0;
    if (!grid::khat_work_sizes(count, li, ld)) return Status::error(grid::too_large);
    FilledLists lists;
    fill_lists(lists, x, y, count, bins.limit, threads);
    GridBlocks blocks = grid_blocks(shares, x, y, count, lists);
    return estimate(blocks, std::max<std::int64_t>(pairs_per_block, lists.longest), threads,
                    bins, requested, nbins, lhat, dmin, maxdev, rmax, watch);
  } catch (const std::bad_alloc &) {
    return Status::error(no_memory);
  }
}

}  // namespace hxpp::core
