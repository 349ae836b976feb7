// The tool's commands; each adds itself as a subcommand of the application
// and runs from its callback.
#ifndef HXPP_CLI_COMMANDS_H
#define HXPP_CLI_COMMANDS_H

#include <CLI/CLI.hpp>

namespace hxcli {

void add_lhat_command(CLI::App &app);
void add_simulate_command(CLI::App &app);
void add_fit_strauss_command(CLI::App &app);
void add_fit_cluster_command(CLI::App &app);
void add_inside_command(CLI::App &app);
void add_demo_command(CLI::App &app);
// gest, fest, jest, pcf and envelope.
void add_summary_commands(CLI::App &app);

}  // namespace hxcli

#endif
