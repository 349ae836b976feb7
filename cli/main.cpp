// hxpp: point-pattern analysis from the command line.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "analysis/error.h"

#include "commands.h"
#include "failure.h"

namespace {

// The option that sets an argument of the analysis layer.
std::string option_of(const std::string &argument) {
  if (argument == "nsim") return "--envelope";
  if (argument == "deviation") return "--deviation-from";
  return "--" + argument;
}

// An analysis error as the command line says it: a refused argument is bad
// usage, named by its option; anything else a request that failed.
int report(const hxpp::analysis::Error &e) {
  std::string text = e.what();
  if (e.argument().empty()) {
    std::fprintf(stderr, "hxpp: %s\n", hxcli::printable(text).c_str());
    return 1;
  }
  if (text.rfind(e.argument() + ": ", 0) == 0) text = text.substr(e.argument().size() + 2);
  std::fprintf(stderr, "hxpp: %s: %s\n", option_of(e.argument()).c_str(),
               hxcli::printable(text).c_str());
  return 2;
}

// The exit status once standard output is flushed: a failed write (a full
// disk, a closed pipe) fails the run, also for --help.
int finish(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "hxpp: standard output: write error\n");
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  CLI::App app{"hxpp: analysis of planar point patterns held in CSV files", "hxpp"};
  app.set_version_flag("--version", "hxpp " HXPP_VERSION);
  app.footer(
      "Run hxpp COMMAND --help for a command's options. Example:\n"
      "  hxpp lhat pattern.csv --region 0,1,0,1 --envelope 99 --seed 1 --plot lhat.svg");
  app.require_subcommand(1);
  app.fallthrough(false);
  hxcli::add_lhat_command(app);
  hxcli::add_summary_commands(app);
  hxcli::add_simulate_command(app);
  hxcli::add_fit_strauss_command(app);
  hxcli::add_fit_cluster_command(app);
  hxcli::add_inside_command(app);
  hxcli::add_demo_command(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &e) {
    if (e.get_exit_code() == 0) return finish(app.exit(e));
    std::fprintf(stderr, "hxpp: %s (see hxpp --help)\n", hxcli::printable(e.what()).c_str());
    return 2;
  } catch (const hxpp::analysis::Error &e) {
    return report(e);
  } catch (const hxcli::UsageError &e) {
    std::fprintf(stderr, "hxpp: %s\n", e.what());
    return 2;
  } catch (const hxcli::Failure &e) {
    std::fprintf(stderr, "hxpp: %s\n", e.what());
    return 1;
  } catch (const std::bad_alloc &) {
    std::fprintf(stderr, "hxpp: out of memory (the request needs more memory than it could get)\n");
    return 1;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "hxpp: %s\n", hxcli::printable(e.what()).c_str());
    return 1;
  }
  return finish(0);
}
