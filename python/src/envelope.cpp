// The three steps of an envelope: seeds from the master stream, the curves of
// simulations k0 .. k1 - 1 (anywhere: this process on threads, or the
// workers of the caller's executor), and the tests with the verdict.
#include "binding.h"

#include <cstring>

namespace hxpy {

namespace {

// With a window, the region is its box.
an::EnvelopeSpec spec_of(const py::dict &model, const std::vector<double> &bounds,
                         std::int32_t n, std::int32_t nbins, double rmax, bool grid,
                         const WindowArg &window) {
  an::EnvelopeSpec spec;
  spec.model = model_of(model);
  // The bounds are not looked at when a window is given, so region_of and its test for four
  // numbers run only without one.
  spec.region = window ? window->box : region_of(bounds);
  spec.window = window;
  spec.n = n;
  spec.lhat = {nbins, rmax, grid};
  // The check comes last because it judges the finished spec. A refusal is thrown here, before a
  // caller simulates anything, and the translator in module.cpp turns it into ValueError.
  an::check_envelope_spec(spec);
  return spec;
}

// A dict with "test", "alternative", "alpha", "rmin" and "deviation" (None:
// the model's default centre).
an::TestOptions options_of(const py::dict &d) {
  // test_options_of only parses and converts; the values are checked by the next call, so that
  // code in this unit gets no unchecked options.
  const an::TestOptions o = test_options_of(d);
  an::check_test_options(o);
  return o;
}

// Builds Python objects, so the GIL must be held. The stretches keep the order of v.excursions,
// and a verdict without excursions gives an empty list, not None.
py::dict verdict_dict(const an::Verdict &v) {
  py::list stretches;
  for (const an::Excursion &e : v.excursions) {
    py::dict x;
    x["side"] = e.above ? "above" : "below";
    x["first_bin"] = e.first;
    x["last_bin"] = e.last;
    x["t_from"] = e.t_from;
    x["t_to"] = e.t_to;
    x["largest"] = e.largest;
    stretches.append(x);
  }
  py::dict d;
  d["kind"] = an::kind_name(v.kind);
  d["text"] = v.text;
  d["detail"] = v.detail;
  d["note"] = v.note;
  d["p"] = v.p;
  d["excursions"] = stretches;
  return d;
}

// Also needs the GIL. The vectors are copied into new arrays, so the dict stays valid after r is
// gone; p and alpha_reachable are computed by methods of r at this moment. envelope_tests adds the
// "verdict" key afterwards.
py::dict tests_dict(const an::TestResult &r) {
  py::dict d;
  d["s"] = r.s;
  d["test"] = an::test_name(r.test);
  d["alternative"] = an::alternative_name(r.alternative);
  d["deviation"] = an::deviation_name(r.deviation);
  d["alpha"] = r.alpha;
  d["rmin"] = r.rmin;
  d["bin_width"] = r.bin_width;
  d["first_bin"] = r.first_bin;
  d["end_bin"] = r.end_bin;
  d["mad"] = r.mad;
  d["p_mad"] = r.p_mad;
  d["dclf"] = r.dclf;
  d["p_dclf"] = r.p_dclf;
  d["p_erl"] = r.p_erl;
  d["p"] = r.p();
  d["alpha_reachable"] = r.alpha_reachable();
  d["global_envelope"] = an::test_name(r.envelope);
  d["centre"] = array_of(r.centre);
  d["lo_global"] = array_of(r.lo_global);
  d["hi_global"] = array_of(r.hi_global);
  d["lo_pointwise"] = array_of(r.lo_pointwise);
  d["hi_pointwise"] = array_of(r.hi_pointwise);
  d["outside"] = array_of(r.outside);
  return d;
}

}  // namespace

void bind_envelope(py::module_ &m) {
  m.attr("default_nsim") = an::default_nsim;
  m.def(
      "check_envelope",
      [](const py::dict &model, const std::vector<double> &bounds, std::int32_t n,
         std::int32_t nbins, double rmax, bool grid, const py::dict &options,
         const WindowArg &window, std::int64_t nsim) {
        const an::EnvelopeSpec spec = spec_of(model, bounds, n, nbins, rmax, grid, window);
        const an::TestOptions opts = options_of(options);
        // The tests check the distance range against the bins only when they
        // run: a trial on one curve of zeros raises that error now, before
        // any simulation.
        const std::vector<double> t = an::bin_ends(spec.region, spec.lhat);
        // One vector serves as the observed curve and as the single simulated one. With 50 bins it
        // holds 50 zeros, which is exactly one row of 50, matching the count of 1 in the next
        // call. Its result is dropped, since just the exception matters.
        const std::vector<double> zeros(t.size(), 0.0);
        an::global_tests(t, zeros, zeros, 1, an::model_centre(spec, t), opts);
        // The default nsim of 0 skips the memory check, for callers that have not settled the
        // number of simulations.
        if (nsim > 0) an::check_envelope_memory(spec, nsim);
      },
      py::arg("model"), py::arg("rect"), py::arg("n"), py::arg("nbins"), py::arg("rmax"),
      py::arg("grid"), py::arg("options"), py::arg("window"), py::arg("nsim") = 0,
      "Raises ValueError unless the envelope can be run as asked (nsim > 0: within memory\n"
      "too).");
  m.def(
      "simulation_seeds",
      [](std::int32_t master, std::int64_t s) {
        // Each call starts a new stream at its beginning, so the same master and s give the same
        // seeds, and a second call does not continue where the first one stopped. All seeds of one
        // envelope must therefore come from one call.
        hxpp::core::MtStream stream(master);
        return array_of(an::simulation_seeds(stream, s));
      },
      py::arg("master"), py::arg("s"),
      "The s seeds of an envelope's simulations from the master stream MtStream(master).");
  m.def(
      "simulate_curves",
      [](const py::dict &model, const std::vector<double> &bounds, std::int32_t n,
         std::int32_t nbins, double rmax, bool grid, const std::vector<std::int32_t> &seeds,
         std::int64_t k0, std::int64_t k1, unsigned threads, const py::object &progress,
         const WindowArg &window) {
        const an::EnvelopeSpec spec = spec_of(model, bounds, n, nbins, rmax, grid, window);
        // The seeds are the full list and k0 and k1 pick a chunk of it. With 999 seeds, 990 to 999
        // passes and 990 to 1000 is refused; k0 equal to k1 is allowed and asks for no curves. The
        // size is cast to a signed type so that a negative k0 or k1 is compared as such.
        if (!(0 <= k0 && k0 <= k1 && k1 <= static_cast<std::int64_t>(seeds.size())))
          throw py::value_error("simulations k0 .. k1 - 1 must lie within the seeds");
        // The report only borrows the callback. The argument progress keeps it alive until this
        // call returns, which is after the simulations have ended.
        const an::Progress report = progress_of(progress);
        an::Curves curves;
        {
          // The report takes the GIL itself, from whichever thread calls it. If this thread kept
          // the GIL while waiting for a worker, that worker's report could never get it. No Python
          // object may be touched inside this block.
          py::gil_scoped_release unlocked;
          curves = an::simulate_curves(spec, seeds, k0, k1, threads, report);
        }
        // Curve i is contiguous: row i of a (count, bins) array.
        py::array_t<double> out({static_cast<py::ssize_t>(curves.count),
                                 static_cast<py::ssize_t>(curves.bins)});
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes. Otherwise the values must fill the array exactly: 3 curves of 50 bins are
        // 150 doubles on both sides.
        if (!curves.values.empty())
          std::memcpy(out.mutable_data(), curves.values.data(),
                      curves.values.size() * sizeof(double));
        return out;
      },
      py::arg("model"), py::arg("rect"), py::arg("n"), py::arg("nbins"), py::arg("rmax"),
      py::arg("grid"), py::arg("seeds"), py::arg("k0"), py::arg("k1"), py::arg("threads"),
      py::arg("progress"), py::arg("window"),
      "The L-hat curves of simulations k0 .. k1 - 1 from their seeds, as a (k1 - k0, bins)\n"
      "array, on threads worker threads (0: all cores).");
  m.def(
      "envelope_tests",
      [](const Doubles &t, const Doubles &observed, const Doubles &simulated,
         const py::dict &model, const py::dict &options, const std::vector<double> &bounds,
         std::int32_t n, const WindowArg &window) {
        // The spec is filled by hand and not by spec_of, because nbins and rmax are not arguments
        // here: the bins come from t. The lhat settings stay as constructed, and
        // check_envelope_spec is not called.
        an::EnvelopeSpec spec;
        spec.model = model_of(model);
        spec.region = window ? window->box : region_of(bounds);
        spec.window = window;
        spec.n = n;
        const an::Model &mdl = spec.model;
        const an::TestOptions opts = options_of(options);
        // The number of dimensions is tested first, because shape(1) raises an index error on a
        // one-dimensional array. For 50 bins and 999 simulations the curves must have shape (999,
        // 50), with 50 entries each in t and observed.
        if (simulated.ndim() != 2 || simulated.shape(1) != observed.size() ||
            t.size() != observed.size())
          throw py::value_error("curves must be an (s, bins) array at the bins of t");
        // The three arrays are copied while the GIL is held, so other Python threads may change
        // them during the tests without effect. The C-contiguous array type puts the simulated
        // curves into sims row by row.
        const std::vector<double> tv(t.data(), t.data() + t.size());
        const std::vector<double> obs(observed.data(), observed.data() + observed.size());
        const std::vector<double> sims(simulated.data(), simulated.data() + simulated.size());
        an::TestResult tests;
        an::Verdict v;
        {
          py::gil_scoped_release unlocked;
          tests = an::global_tests(tv, obs, sims, simulated.shape(0), an::model_centre(spec, tv),
                                   opts);
          // The verdict reads the finished test results, so it has to follow global_tests.
          v = an::verdict(tests, obs, mdl);
        }
        // The dicts are built after the block above has ended, when the GIL is held again.
        py::dict d = tests_dict(tests);
        d["verdict"] = verdict_dict(v);
        return d;
      },
      py::arg("t"), py::arg("observed"), py::arg("curves"), py::arg("model"), py::arg("options"),
      py::arg("rect"), py::arg("n"), py::arg("window"),
      "MAD, DCLF and ERL tests of the observed curve against the simulated curves, both\n"
      "bands and the verdict, as a dict.");
}

}  // namespace hxpy
