// A window's index built once, owned: kept apart from entry.cpp so that the
// plug-in, which builds the index in the caller's workspace, pulls in no
// shared ownership.
#include <memory>
#include <new>

#include "core/window_core.h"
#include "window/window.h"

namespace hxpp::core {

Status build_window_index(const WindowRings &w, std::shared_ptr<const WindowIndex> &index) {
  window::IndexSizes sizes;
  if (Status s = window::Window::index_sizes(w, sizes); !s) return s;
  try {
    auto built = std::make_shared<WindowIndex>();
    const auto vertices = static_cast<std::size_t>(sizes.edges);
    built->x.assign(w.x, w.x + vertices);
    built->y.assign(w.y, w.y + vertices);
    built->len.assign(w.len, w.len + w.count);
    built->iwork.resize(static_cast<std::size_t>(sizes.ints));
    built->dwork.resize(static_cast<std::size_t>(sizes.doubles));
    const WindowRings own{built->x.data(), built->y.data(), built->len.data(), w.count};
    if (Status s = built->win.build(own, built->iwork.data(), built->dwork.data()); !s) return s;
    index = std::move(built);
  } catch (const std::bad_alloc &) {
    return Status::error("Not enough memory for the window's index");
  }
  return {};
}

}  // namespace hxpp::core
