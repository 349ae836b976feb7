// The L-hat analysis shared by the lhat and demo commands: the estimate of a
// pattern, the optional envelope, and their table, summary and plot.
#ifndef HXPP_CLI_LHAT_ANALYSIS_H
#define HXPP_CLI_LHAT_ANALYSIS_H

#include <optional>
#include <string>
#include <vector>

#include "csv_input.h"
#include "envelope.h"
#include "library.h"
#include "output.h"
#include "plot.h"

namespace hxcli {

struct LhatRequest {
  std::string name;  // shown in the summary and the plot title
  Region region;
  std::int32_t nbins = 50;
  double rmax = 0;
  std::int32_t runs = 0;  // 0: no envelope
  Model model;
  std::int32_t seed = 0;
  unsigned threads = 1;
};

struct LhatResult {
  std::int32_t n = 0;
  lib::Lhat observed;
  std::optional<Envelope> envelope;
  std::vector<Excursion> out;  // where the observed L-hat leaves the envelope
  double bin_width = 0;
};

// Sets the region, estimates L-hat and, with runs > 0, simulates the envelope.
LhatResult analyse_lhat(const Pattern &pattern, const LhatRequest &req);

Document lhat_document(const LhatResult &res, const LhatRequest &req);
std::vector<std::string> summary_lines(const LhatResult &res, const LhatRequest &req);
PlotData plot_data(const LhatResult &res, const LhatRequest &req);
std::string envelope_verdict(const LhatResult &res, const LhatRequest &req);

}  // namespace hxcli

#endif
