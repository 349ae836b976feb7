// What the L-hat and summary-function analyses are asked besides their
// estimates: the pattern's study area and the optional envelope tests; and
// the figures of a set of global tests as the JSON summary shows them.
#ifndef HXPP_CLI_ENVELOPE_REQUEST_H
#define HXPP_CLI_ENVELOPE_REQUEST_H

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "analysis/global_tests.h"
#include "analysis/models.h"
#include "analysis/window.h"
#include "crs.h"
#include "region.h"

namespace hxcli {

struct EnvelopeRequest {
  std::string name;  // shown in the summary and the plot title
  Region region;     // the window's bounding box when there is a window
  std::shared_ptr<const hxpp::analysis::Window> window;
  std::string window_file;
  Crs crs;  // of the pattern and window; its unit is the unit of t
  std::int32_t runs = 0;  // 0: no envelope
  hxpp::analysis::Model model;
  hxpp::analysis::TestOptions tests;
  std::int32_t seed = 0;  // of the master stream of the simulations' seeds
  unsigned threads = 1;
  bool pointwise = false;  // draw the pointwise band too
  bool progress = true;    // a progress bar while simulating
};

// tested_t, deviation_from, the MAD and DCLF statistics and the p-values of
// the tests into j.
void add_test_figures(nlohmann::ordered_json &j, const hxpp::analysis::TestResult &r);

}  // namespace hxcli

#endif
