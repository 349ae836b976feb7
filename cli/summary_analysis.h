// The summary-function analysis shared by the gest, fest, jest, pcf and
// envelope commands, over the analysis layer: the estimates of a pattern,
// the optional envelope tests (one function, or several with the combined
// test), and their table, summary lines and plot.
#ifndef HXPP_CLI_SUMMARY_ANALYSIS_H
#define HXPP_CLI_SUMMARY_ANALYSIS_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/summary_envelope.h"
#include "crs.h"
#include "csv_input.h"
#include "output.h"
#include "plot.h"
#include "region.h"

namespace hxcli {

struct SummaryRequest {
  std::string name;
  Region region;
  std::shared_ptr<const hxpp::analysis::Window> window;
  std::string window_file;
  Crs crs;  // of the pattern and window; its unit is the unit of t
  std::vector<hxpp::analysis::SummaryKind> functions;
  hxpp::analysis::SummarySettings settings;
  std::int32_t runs = 0;
  hxpp::analysis::Model model;
  hxpp::analysis::TestOptions tests;
  std::int32_t seed = 0;
  unsigned threads = 1;
  bool pointwise = false;
  bool progress = true;
};

struct SummaryResult {
  std::int32_t n = 0;
  std::vector<hxpp::analysis::SummaryCurve> observed;
  std::optional<hxpp::analysis::SummaryEnvelopeResult> envelope;
};

SummaryResult analyse_summary(const Pattern &pattern, const SummaryRequest &req);
Document summary_document(const SummaryResult &res, const SummaryRequest &req);
std::vector<std::string> summary_text(const SummaryResult &res, const SummaryRequest &req);
// The plot of the first function.
PlotData summary_plot(const SummaryResult &res, const SummaryRequest &req);

}  // namespace hxcli

#endif
