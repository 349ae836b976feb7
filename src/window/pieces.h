// The pieces an edge is cut into by the other edges that run along it, for
// the window's classification of its edges and the check of its sides.
#ifndef HXPP_WINDOW_PIECES_H
#define HXPP_WINDOW_PIECES_H

#include <cstdint>

namespace hxpp::window {

// f(from, to, odd, turns) for the pieces of an edge between the ends of the
// stretches of the edges along it (along(g) calls g(lo, hi, turn) for each,
// as fractions of the way along the edge, turn a weight of the other edge,
// signed by the way it runs): a piece covered by an even number of edges
// (the edge included) has the same side inside and out; turns adds the
// turns of the edges along the piece to the edge's own, `own`. A piece
// between ends shared by several edges may come more than once.
template <class Along, class F>
void pieces(Along &&along, F &&f, std::int32_t own = 1) {
  auto piece_from = [&](double b) {
    double to = 1.0;
    along([&](double lo, double hi, std::int32_t) {
      if (lo > b && lo < to) to = lo;
      if (hi > b && hi < to) to = hi;
    });
    const double mid = 0.5 * (b + to);
    std::int32_t cover = 1, turns = own;
    along([&](double lo, double hi, std::int32_t turn) {
      if (!(lo < mid && mid < hi)) return;
      ++cover;
      turns += turn;
    });
    f(b, to, cover % 2 == 1, turns);
  };
  piece_from(0.0);
  along([&](double lo, double hi, std::int32_t) {
    if (lo > 0.0 && lo < 1.0) piece_from(lo);
    if (hi > 0.0 && hi < 1.0) piece_from(hi);
  });
}

}  // namespace hxpp::window

#endif
