#include "lhat_analysis.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>

namespace hxcli {

namespace {

std::string band_label(const LhatRequest &req) {
  return fmt::format("envelope of {} {} simulations", req.runs, req.model.describe());
}

// Index of the bin with the largest |L-hat - t|, the last such one, as the library keeps it.
std::size_t largest_deviation_bin(const lib::Lhat &l) {
  std::size_t best = 0;
  for (std::size_t b = 1; b < l.t.size(); ++b)
    if (std::fabs(l.lhat[b] - l.t[b]) >= std::fabs(l.lhat[best] - l.t[best])) best = b;
  return best;
}

}  // namespace

LhatResult analyse_lhat(const Pattern &pattern, const LhatRequest &req) {
  LhatResult res;
  res.n = static_cast<std::int32_t>(pattern.size());
  res.bin_width = req.rmax / req.nbins;
  lib::set_region(req.region);
  res.observed = lib::lhat(pattern.x, pattern.y, req.nbins, req.rmax);
  if (req.runs > 0) {
    EnvelopeRequest er{req.model, req.region, res.n,       req.nbins,   req.rmax,
                       req.runs,  req.seed,   req.threads, "simulating"};
    res.envelope = simulate_envelope(er);
    res.out = excursions(res.observed.lhat, *res.envelope);
  }
  return res;
}

std::string envelope_verdict(const LhatResult &res, const LhatRequest &req) {
  return verdict(res.out, req.model);
}

Document lhat_document(const LhatResult &res, const LhatRequest &req) {
  Document doc;
  auto &s = doc.summary;
  s["pattern"] = req.name;
  s["n"] = res.n;
  s["region"] = req.region.bounds();
  s["rmax"] = req.rmax;
  s["nbins"] = req.nbins;
  s["bins_used"] = res.observed.t.size();
  s["dmin"] = res.observed.dmin;
  s["maxdev"] = res.observed.maxdev;
  const auto &l = res.observed;
  doc.table_name = "lhat";
  doc.table.columns = {"t", "lhat", "lhat_minus_t"};
  if (res.envelope) {
    doc.table.columns.insert(doc.table.columns.end(), {"lo", "hi", "outside"});
    nlohmann::ordered_json e;
    e["model"] = req.model.name();
    e["description"] = req.model.describe();
    e["runs"] = req.runs;
    e["seed"] = req.seed;
    e["verdict"] = envelope_verdict(res, req);
    e["where"] = describe_excursions(res.out, l.t, res.bin_width);
    s["envelope"] = std::move(e);
  }
  for (std::size_t b = 0; b < l.t.size(); ++b) {
    std::vector<Cell> row{l.t[b], l.lhat[b], l.lhat[b] - l.t[b]};
    if (res.envelope) {
      const auto &env = *res.envelope;
      std::int64_t side = l.lhat[b] < env.lo[b] ? -1 : l.lhat[b] > env.hi[b] ? 1 : 0;
      row.insert(row.end(), {env.lo[b], env.hi[b], side});
    }
    doc.table.rows.push_back(std::move(row));
  }
  return doc;
}

std::vector<std::string> summary_lines(const LhatResult &res, const LhatRequest &req) {
  const auto &l = res.observed;
  std::vector<std::string> lines;
  lines.push_back(
      fmt::format("{}: {} points, smallest pair distance {:.6g}", req.name, res.n, l.dmin));
  if (!l.t.empty()) {
    std::size_t b = largest_deviation_bin(l);
    lines.push_back(fmt::format("largest |L-hat - t| {:.6g} (at t = {:.6g})", l.maxdev, l.t[b]));
  }
  if (res.envelope) {
    lines.push_back(fmt::format("{} {} simulations (seed {}): {}", req.runs, req.model.describe(),
                                req.seed, describe_excursions(res.out, l.t, res.bin_width)));
    lines.push_back("verdict: " + envelope_verdict(res, req));
  }
  return lines;
}

PlotData plot_data(const LhatResult &res, const LhatRequest &req) {
  PlotData d;
  std::string stem = std::filesystem::path(req.name).stem().string();
  d.title = res.envelope
                ? fmt::format("{}: L-hat, {} {} simulations", stem, req.runs, req.model.name())
                : fmt::format("{}: L-hat", stem);
  d.t = res.observed.t;
  d.lhat = res.observed.lhat;
  if (res.envelope) {
    d.lo = res.envelope->lo;
    d.hi = res.envelope->hi;
    d.band_label = band_label(req);
  }
  return d;
}

}  // namespace hxcli
