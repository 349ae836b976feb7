// The study region and the library's single error path, shared by every
// routine that works in the rectangle. Nothing here is exported.
#ifndef HXPP_REGION_H
#define HXPP_REGION_H

namespace hxpp {

// Bounds of the study region, all 0 at load (no usable region). Written only
// by hxrect; read afresh by every rectangle routine at each call.
extern double xl0, xu0, yl0, yu0;

// Returns when the region is usable (xu0 != xl0 and yu0 != yl0); otherwise
// reports "Not initialized -- need to give a boundary" and does not return.
void testinit();

// Writes text and a newline into the host's error_buf (at most 44 bytes: the
// text must be at most 42 characters) and hands it to the host's Recover.
[[noreturn]] void errmsg(const char *text);

// errmsg for a call whose stream bracket is open: saves the host stream with
// seed_out(0) first, so the bracket stays balanced.
[[noreturn]] void errmsg_in_bracket(const char *text);

}  // namespace hxpp

#endif
