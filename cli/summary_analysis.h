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
#include "csv_input.h"
#include "envelope_request.h"
#include "output.h"
#include "plot.h"

namespace hxcli {

struct SummaryRequest : EnvelopeRequest {
  std::vector<hxpp::analysis::SummaryKind> functions;
  hxpp::analysis::SummarySettings settings;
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
