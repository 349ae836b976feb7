// The L-hat analysis shared by the lhat and demo commands, over the analysis
// layer: the estimate of a pattern, the optional envelope with its global
// tests and verdict, and their table, summary and plot.
#ifndef HXPP_CLI_LHAT_ANALYSIS_H
#define HXPP_CLI_LHAT_ANALYSIS_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/envelope.h"
#include "crs.h"
#include "csv_input.h"
#include "output.h"
#include "plot.h"
#include "region.h"

namespace hxcli {

struct LhatRequest {
  std::string name;  // shown in the summary and the plot title
  Region region;     // the window's bounding box when there is a window
  std::shared_ptr<const hxpp::analysis::Window> window;
  std::string window_file;
  Crs crs;  // of the pattern and window; its unit is the unit of t
  hxpp::analysis::LhatSettings lhat;
  std::int32_t runs = 0;  // 0: no envelope
  hxpp::analysis::Model model;
  hxpp::analysis::TestOptions tests;
  std::int32_t seed = 0;  // of the master stream of the simulations' seeds
  unsigned threads = 1;
  bool pointwise = false;  // draw the pointwise band too
  bool progress = true;    // a progress bar while simulating
};

struct LhatResult {
  std::int32_t n = 0;
  hxpp::analysis::Lhat observed;
  std::optional<hxpp::analysis::EnvelopeResult> envelope;
};

LhatResult analyse_lhat(const Pattern &pattern, const LhatRequest &req);

Document lhat_document(const LhatResult &res, const LhatRequest &req);
std::vector<std::string> summary_lines(const LhatResult &res, const LhatRequest &req);
PlotData plot_data(const LhatResult &res, const LhatRequest &req);

}  // namespace hxcli

#endif
