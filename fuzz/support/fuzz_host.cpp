/*
 * Plays the host for the library: it supplies the error buffer, the random stream and the error
 * exit, and aborts on misuse. run() clears one shared record and starts the body under a guard;
 * the host functions fill that record as the library calls them. The reference run() returns is to
 * this same record, so the next run overwrites it. Script and generator carry over from run to run
 * until set_stream() replaces them.
 */
#include "fuzz_host.h"

#include <cstring>

#include "core/core.h"
#include "guard.h"
#include "hxpp.h"

namespace fuzz {
namespace {

constexpr std::size_t buf_size = 128;  // error_buf: the library may use 44
constexpr char sentinel = '\x7f';
constexpr std::size_t line_limit = 44;

// Borrowed from the caller of set_stream(), so those bytes must outlive the calls that draw.
const std::uint8_t *script = nullptr;
std::size_t script_left = 0;
hxpp::core::MtStream generator;

Record record;
std::size_t limit = 0;
std::size_t keep = 0;

// Needs four bytes left, which unif_rand() checks first. A zero word gives exactly 0.0, and
// 0x80000000 gives 0.5.
double scripted_variate() {
  std::uint32_t w = 0;
  std::memcpy(&w, script, 4);
  script += 4;
  script_left -= 4;
  if (w == 0xffffffffu) return 0x1.fffffffffffffp-1;
  if (w == 0xfffffffeu) return 0x1p-1074;
  return w * 0x1p-32;
}

// error_buf holds one line of at most 42 characters, its newline and NUL,
// and nothing was written past those 44 bytes.
void check_error_line() {
  // The search stops at 44, so that result means no NUL was found. The longest accepted length is
  // 43: 42 characters and the newline.
  const std::size_t len = strnlen(error_buf, line_limit);
  FUZZ_CHECK(len < line_limit, "error line not terminated within 44 bytes");
  FUZZ_CHECK(len >= 2 && error_buf[len - 1] == '\n', "error line without text and newline");
  for (std::size_t i = line_limit; i < buf_size; ++i)
    FUZZ_CHECK(error_buf[i] == sentinel, "error_buf written past 44 bytes");
  std::memcpy(record.message, error_buf, len - 1);
  record.message[len - 1] = '\0';
}

}  // namespace

void fail(const char *what) {
  std::fprintf(stderr, "hxpp fuzz: %s\n", what);
  std::abort();
}

void set_stream(const std::uint8_t *s, std::size_t bytes, std::int32_t seed) {
  // Only whole groups of four count: 10 bytes give two variates and the last two are ignored.
  script = s;
  script_left = bytes - bytes % 4;
  generator.reseed(seed);
}

const Record &run(hxpp_host_body body, void *arg, std::size_t draw_limit, std::size_t keep_draws) {
  record.brackets = 0;
  record.draws = 0;
  record.open = false;
  record.recovered = false;
  record.draws_at_recover = 0;
  record.open_at_recover = false;
  record.message[0] = '\0';
  record.drawn.clear();
  limit = draw_limit;
  keep = keep_draws;
  // Must come before the body runs, because check_error_line() looks for this fill behind the
  // message.
  std::memset(error_buf, sentinel, buf_size);
  char msg[buf_size];
  const int failed = hxpp_host_try(body, arg, msg, sizeof msg);
  // This compares an int with a bool, so a failure must be reported as exactly 1 to match.
  FUZZ_CHECK(failed == record.recovered, "call ended by an error without Recover");
  return record;
}

bool no_stream(const Record &r) { return r.brackets == 0 && r.draws == 0 && !r.open; }

bool one_closed_bracket(const Record &r) {
  // open_at_recover is tested as well, since a seed_out during unwinding would clear open after
  // the error.
  return r.brackets == 1 && !r.open && (!r.recovered || !r.open_at_recover);
}

}  // namespace fuzz

extern "C" {

char error_buf[fuzz::buf_size];

void seed_in(long *p) {
  using namespace fuzz;
  FUZZ_CHECK(p == nullptr, "seed_in given a non-null argument");
  FUZZ_CHECK(!record.open, "seed_in inside an open bracket");
  FUZZ_CHECK(!record.recovered, "seed_in after Recover");
  record.open = true;
  ++record.brackets;
}

void seed_out(long *p) {
  using namespace fuzz;
  FUZZ_CHECK(p == nullptr, "seed_out given a non-null argument");
  FUZZ_CHECK(record.open, "seed_out without seed_in");
  record.open = false;
}

double unif_rand(void) {
  using namespace fuzz;
  FUZZ_CHECK(record.open, "unif_rand outside the stream bracket");
  // Tested before counting, so a limit of 3 allows three draws and the default 0 of call() allows
  // none.
  FUZZ_CHECK(record.draws < limit, "call drew past its rejection bound");
  ++record.draws;
  const double u = script_left >= 4 ? scripted_variate() : generator.next();
  if (record.drawn.size() < keep) record.drawn.push_back(u);
  return u;
}

void Recover(char *text, void *p) {
  using namespace fuzz;
  FUZZ_CHECK(text == error_buf, "Recover not given error_buf");
  FUZZ_CHECK(p == nullptr, "Recover given a non-null second argument");
  FUZZ_CHECK(!record.recovered, "Recover called twice");
  // The line is checked and copied before unwinding, since control does not come back here
  // afterwards.
  check_error_line();
  record.recovered = true;
  record.draws_at_recover = record.draws;
  record.open_at_recover = record.open;
  hxpp::host::unwind_to_guard(text);
}

}  // extern "C"
