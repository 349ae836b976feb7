// hxpp: point-pattern analysis from the command line.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "commands.h"
#include "failure.h"

int main(int argc, char **argv) {
  CLI::App app{"hxpp: analysis of planar point patterns held in CSV files", "hxpp"};
  app.set_version_flag("--version", "hxpp " HXPP_VERSION);
  app.footer(
      "Run hxpp COMMAND --help for a command's options. Example:\n"
      "  hxpp lhat pattern.csv --region 0,1,0,1 --envelope 99 --seed 1 --plot lhat.svg");
  app.require_subcommand(1);
  app.fallthrough(false);
  hxcli::add_lhat_command(app);
  hxcli::add_simulate_command(app);
  hxcli::add_fit_strauss_command(app);
  hxcli::add_inside_command(app);
  hxcli::add_demo_command(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    std::fprintf(stderr, "hxpp: %s (see hxpp --help)\n", e.what());
    return 2;
  } catch (const hxcli::UsageError &e) {
    std::fprintf(stderr, "hxpp: %s\n", e.what());
    return 2;
  } catch (const hxcli::Failure &e) {
    std::fprintf(stderr, "hxpp: %s\n", e.what());
    return 1;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "hxpp: %s\n", e.what());
    return 1;
  }
  return 0;
}
