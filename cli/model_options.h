// The model options of the command line and the analysis layer's model they
// stand for.
#ifndef HXPP_CLI_MODEL_OPTIONS_H
#define HXPP_CLI_MODEL_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/models.h"
#include "region.h"

namespace hxcli {

struct ModelParams {
  std::optional<double> r, c, mean, radius;
  bool short_run = false;  // Strauss: 4 n replacement steps instead of 40 n
};

// The checked model (analysis::check_model) of that name for n points in the
// region; its refusals name the option at fault.
hxpp::analysis::Model make_model(const std::string &name, const ModelParams &params,
                                 const Region &region, std::int64_t n);

}  // namespace hxcli

#endif
