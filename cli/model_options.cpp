/*
 * Copies the parsed options into an analysis model, turns short_run into its opposite, longrun,
 * and checks the model before returning it.
 */
#include "model_options.h"

namespace hxcli {

hxpp::analysis::Model make_model(const std::string &name, const ModelParams &p,
                                 const Region &region, std::int64_t n) {
  hxpp::analysis::Model m;
  m.kind = hxpp::analysis::parse_model_kind(name);
  m.r = p.r;
  m.c = p.c;
  m.mean = p.mean;
  m.radius = p.radius;
  m.longrun = !p.short_run;
  hxpp::analysis::check_model(m, region.core(), n);
  return m;
}

}  // namespace hxcli
