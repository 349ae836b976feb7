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
#include "csv_input.h"
#include "envelope_request.h"
#include "output.h"
#include "plot.h"

namespace hxcli {

struct LhatRequest : EnvelopeRequest {
  hxpp::analysis::LhatSettings lhat;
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
