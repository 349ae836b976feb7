// hxpp._hxpp: the compiled half of the Python package. The package's Python
// modules check and convert arguments and present results; everything they
// compute comes from here, that is from the core and the analysis layer.
#include "binding.h"

PYBIND11_MODULE(_hxpp, m) {
  m.doc() = "Compiled routines of hxpp; use the hxpp package, not this module.";
  hxpy::bind_random(m);
}
