// The checks of the window simulations from the host stream: any window and
// workspace, up to 48 points (the Strauss chain from a pattern decoded about
// the window's box), any r and c, any stream. The window's, the workspace's
// or the area's error comes before the stream is touched and with x, y
// untouched; otherwise one closed bracket, no more draws than the rejection
// bounds allow, and on success every point inside the window (and, for
// inhibition, no two closer than r); after a give-up error the error text is
// the model's own.
#ifndef HXPP_FUZZ_WINDOW_SIMULATION_H
#define HXPP_FUZZ_WINDOW_SIMULATION_H

#include <cstddef>
#include <cstdint>

namespace fuzz {

enum class WindowModel { uniform, inhibition, strauss };

int window_simulation(const std::uint8_t *data, std::size_t size, WindowModel model);

}  // namespace fuzz

#endif
