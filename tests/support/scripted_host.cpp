/*
 * Backs the library's host callbacks with file-level state that script() or seed() resets before a
 * test. Draws come from the scripted list or, after seed(), from the generator. run() executes a
 * body under the guard and turns an error unwound from a callback into a returned string.
 */
#include "scripted_host.h"

#include <cstring>

#include "core/core.h"
#include "guard.h"
#include "hxpp.h"

namespace scripted {
namespace {

std::vector<double> values;
std::size_t next_value = 0;
std::size_t draw_count = 0;
bool seeded = false;
hxpp::core::MtStream generator;
std::vector<Event> events;

// Leaves the stream itself alone; script() and seed() each choose it afterwards.
void reset() {
  events.clear();
  next_value = 0;
  draw_count = 0;
}

}  // namespace

void script(std::vector<double> v) {
  reset();
  values = std::move(v);
  seeded = false;
}

void seed(std::int32_t s) {
  reset();
  generator.reseed(s);
  seeded = true;
}

const std::vector<Event> &log() { return events; }

std::size_t draws() { return draw_count; }

bool one_bracket() {
  // The size test also keeps front() and back() off an empty log.
  if (events.size() < 2 || events.front() != Event::seed_in || events.back() != Event::seed_out)
    return false;
  for (std::size_t i = 1; i + 1 < events.size(); ++i)
    if (events[i] != Event::unif_rand) return false;
  return true;
}

}  // namespace scripted

extern "C" {

char error_buf[scripted::error_buffer_size];

void seed_in(long *) { scripted::events.push_back(scripted::Event::seed_in); }

void seed_out(long *) { scripted::events.push_back(scripted::Event::seed_out); }

double unif_rand(void) {
  using namespace scripted;
  ++draw_count;
  if (seeded) return generator.next();
  events.push_back(Event::unif_rand);
  // Tested after counting and logging, so with two scripted values a failing third draw leaves
  // draws() at 3.
  if (next_value == values.size()) hxpp::host::unwind_to_guard("scripted stream exhausted");
  return values[next_value++];
}

void Recover(char *text, void *) {
  scripted::events.push_back(scripted::Event::recover);
  hxpp::host::unwind_to_guard(text);
}

}  // extern "C"

namespace scripted {

const char *error_buffer() { return error_buf; }

std::optional<std::string> run(hxpp_host_body body, void *arg) {
  // Leaves no terminating zero until something writes one.
  std::memset(error_buf, sentinel, sizeof error_buf);
  char msg[error_buffer_size];
  if (hxpp_host_try(body, arg, msg, sizeof msg) == 0) return std::nullopt;
  return std::string(msg);
}

}  // namespace scripted
