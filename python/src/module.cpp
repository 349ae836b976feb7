// hxpp._hxpp: the compiled half of the Python package. The package's Python
// modules check and convert arguments and present results; everything they
// compute comes from here, that is from the core and the analysis layer.
#include "binding.h"

namespace py = pybind11;

PYBIND11_MODULE(_hxpp, m) {
  m.doc() = "Compiled routines of hxpp; use the hxpp package, not this module.";
  // A request the analysis layer refuses is a bad argument value; a run
  // stopped by its progress callback is an interrupt.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const hxpp::analysis::Cancelled &) {
      if (!PyErr_Occurred()) PyErr_SetString(PyExc_KeyboardInterrupt, "interrupted");
    } catch (const hxpp::analysis::Error &e) {
      PyErr_SetString(PyExc_ValueError, hxpp::analysis::argument_message(e).c_str());
    } catch (const std::bad_alloc &) {
      PyErr_SetString(PyExc_MemoryError,
                      "out of memory: the request needs more memory than Python could get");
    }
  });
  hxpy::bind_random(m);
  hxpy::bind_window(m);
  hxpy::bind_lhat(m);
  hxpy::bind_notice(m);
  hxpy::bind_simulate(m);
  hxpy::bind_envelope(m);
  hxpy::bind_summary(m);
  hxpy::bind_fit(m);
  hxpy::bind_fitted(m);
  hxpy::bind_polygon(m);
}
