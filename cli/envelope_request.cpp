/*
 * Copies a test result into the JSON summary; tested_t spans the first tested bin to the last, so
 * r.t must not be empty.
 */
#include "envelope_request.h"

namespace hxcli {

void add_test_figures(nlohmann::ordered_json &j, const hxpp::analysis::TestResult &r) {
  namespace a = hxpp::analysis;
  j["tested_t"] = {r.t[static_cast<std::size_t>(r.first_bin)], r.t.back()};
  j["deviation_from"] = a::deviation_name(r.deviation);
  j["mad"] = r.mad;
  j["p_mad"] = r.p_mad;
  j["dclf"] = r.dclf;
  j["p_dclf"] = r.p_dclf;
  j["p_erl"] = r.p_erl;
  j["p_value"] = r.p();
}

}  // namespace hxcli
