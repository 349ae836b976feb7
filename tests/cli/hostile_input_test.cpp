// The program under hostile or careless input: refusals that name the fault
// (one line, no output left), columns kept as written, outputs that never
// replace a device, a FIFO or a symlink, runs whose outputs are committed
// together, temporary files gone after a signal, requests beyond memory
// refused up front.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_runner.h"
#include "refusal.h"

using cli::fixture;
using cli::Sandbox;
using ::testing::HasSubstr;

namespace {

// Runs the hxpp program as a child process in temporary Sandbox folders and checks its exit
// status, what it prints and which files remain. Refusals that need only arguments and input files
// are rows of a table checked by cli::expect_refusal. Cases that need pipes, redirection,
// environment variables or limits go through shell(). The signal test forks and execs by itself
// because it needs the child's process id. Runs that are compared with each other use the same
// seed, so equal text is expected.
const std::string unit = "0,1,0,1";

// Binary mode and a std::string argument keep carriage returns and embedded NULs as given. The
// temporary stream closes at the end of the statement, so the file is complete before a program
// reads it.
void write(const Sandbox &box, const std::string &name, const std::string &text) {
  std::ofstream(box.path(name), std::ios::binary) << text;
}

// Runs a shell script in the sandbox's folder, with $HXPP the program.
cli::Result shell(const Sandbox &box, const std::string &script) {
  const std::string out = box.path(".shell.out"), err = box.path(".shell.err");
  // The parentheses make the two redirections cover every command of the script, and a redirection
  // inside the script still wins over them. If cd fails, nothing runs. HXPP is a plain shell
  // variable, which the script expands itself.
  const std::string command = "cd '" + box.path("") + "' && HXPP='" HXPP_PROGRAM "' && (" +
                              script + ") >'" + out + "' 2>'" + err + "'";
  const int status = std::system(command.c_str());
  cli::Result r;
  // The status is that of the script's last command. A shell that did not exit normally gives -1,
  // which matches no expected status.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = cli::read_file(out);
  r.err = cli::read_file(err);
  // Sandbox::files() lists dot files too, so these captures must go before a test compares the
  // folder's contents.
  unlink(out.c_str());
  unlink(err.c_str());
  return r;
}

// lstat looks at the path itself, so a symlink counts as S_IFLNK whatever it points to. The mask
// drops the permission bits, and a missing path gives false.
bool is_kind(const std::string &path, mode_t kind) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// ---- refusals ----------------------------------------------------------------

struct Refusal {
  // Also becomes the test's name, so it must stay unique after every character that is not a
  // letter or digit has turned into an underscore.
  const char *what;
  std::vector<std::pair<std::string, std::string>> files;  // written into the folder first
  std::vector<std::string> args;
  // 2 for a fault in the command line, 1 for a fault in an input file.
  int status;
  // Only a part of the error line, so a row pins down as much of the wording as it needs.
  std::string message;
};

// GoogleTest finds this by its name and argument types. Without it a failing case would be shown
// as the raw bytes of the struct.
void PrintTo(const Refusal &c, std::ostream *os) { *os << c.what; }

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, WithOneLineNamingTheFaultAndNoOutput) {
  Sandbox box;
  for (const auto &[name, text] : GetParam().files) write(box, name, text);
  // This adds --output result.csv to the arguments, so a run that wrote something before refusing
  // would leave that file for the check below.
  cli::expect_refusal(box, GetParam().args, GetParam().status, GetParam().message);
  // Whatever is left after taking away the case's own input files came from the program, be it
  // result.csv or a temporary file.
  std::vector<std::string> left = box.files();
  for (const auto &[name, text] : GetParam().files)
    left.erase(std::remove(left.begin(), left.end(), name), left.end());
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // vector.
  EXPECT_TRUE(left.empty()) << "left behind: " << left.front();
}

// Each level opens one brace, and the closing run of depth braces matches them, so the text is
// valid JSON at any depth. Depth 1 gives one Feature around the polygon; the case below uses 50000
// against a limit of 64.
std::string nested_feature(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"type":"Feature","geometry":)";
  s += R"({"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,1]]]})";
  return s + std::string(static_cast<std::size_t>(depth), '}');
}

const std::string pts = "x,y\n0.2,0.3\n0.6,0.7\n0.4,0.9\n";
// The two names differ only in case, so the refusal shows that column names are matched without
// regard to case.
const std::string twice = "x,X,y\n0.1,0.9,0.5\n0.3,0.2,0.1\n";
// Two squares of side 0.1 at opposite corners of a 10 by 10 bounding box: the window's area is
// 0.02, the box's 100. Fifty discs of diameter 0.02 cover about 0.0157, which is 0.79 of the
// window but almost nothing of the box. Likewise pi 100^2 is about 31416, above 10000 x 0.02 = 200
// but below 10000 x 100.
const std::string sparse_window =
    "x,y,ring\n0,0,a\n0.1,0,a\n0.1,0.1,a\n0,0.1,a\n9.9,9.9,b\n10,9.9,b\n10,10,b\n9.9,10,b\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        // ceil(1 / alpha) overflowed the integer it was cast to, and a loop spun.
        Refusal{"alpha below reach",
                {},
                {"lhat", HXPP_DATA "/cells.csv", "--region", unit, "--envelope", "19", "--seed",
                 "1", "--alpha", "1e-19"},
                2,
                "--alpha: 1e-19 is below 1e-07, the smallest level"},
        Refusal{"nested features",
                {{"deep.geojson", nested_feature(50000)}},
                {"simulate", "uniform", "--n", "3", "--window", "deep.geojson"},
                1,
                "deep.geojson: nesting deeper than 64 levels"},
        Refusal{"x named twice in lhat",
                {{"p.csv", twice}},
                {"lhat", "p.csv", "--region", unit},
                1,
                "p.csv:1: column 'X' is named twice (columns 1 and 2"},
        Refusal{"x named twice in inside",
                {{"p.csv", twice}},
                {"inside", "p.csv", fixture("square.csv")},
                1,
                "column 'X' is named twice"},
        Refusal{"label named twice in inside",
                {{"p.csv", "id,x,y,id\na,0.1,0.5,b\n"}},
                {"inside", "p.csv", fixture("square.csv")},
                1,
                "p.csv:1: column 'id' is named twice (columns 1 and 4"},
        Refusal{"y named twice in fit-strauss",
                {{"p.csv", "x,y,Y\n0.1,0.5,0.2\n"}},
                {"fit-strauss", "p.csv", "--region", unit, "--r", "0.1"},
                1,
                "column 'Y' is named twice"},
        Refusal{"ring named twice in a window",
                {{"w.csv", "x,y,ring,RING\n0,0,1,1\n1,0,1,1\n1,1,1,1\n"}},
                {"simulate", "uniform", "--n", "3", "--window", "w.csv"},
                1,
                "w.csv:1: column 'RING' is named twice"},
        Refusal{"UTF-16 with a byte order mark",
                {{"p.csv", std::string("\xff\xfex\0,\0y\0\n\0", 10)}},
                {"lhat", "p.csv", "--region", unit},
                1,
                "p.csv: starts with a UTF-16 byte order mark: save the file as UTF-8"},
        Refusal{"UTF-16 without one",
                {{"p.csv", std::string("x\0,\0y\0\n\0", 8)}},
                {"lhat", "p.csv", "--region", unit},
                1,
                "p.csv:1: the header holds NUL bytes: if the file is UTF-16"},
        Refusal{"number too small",
                {{"p.csv", "x,y\n1e-400,0.5\n0.2,0.2\n"}},
                {"lhat", "p.csv", "--region", unit},
                1,
                "p.csv:2: field x: '1e-400' is out of range (a number other than 0 needs"},
        Refusal{"subnormal number",
                {{"p.csv", "x,y\n0.5,4e-310\n0.2,0.2\n"}},
                {"lhat", "p.csv", "--region", unit},
                1,
                "p.csv:2: field y: '4e-310' is out of range"},
        Refusal{"subnormal bound",
                {},
                {"simulate", "uniform", "--n", "3", "--region", "1e-310,1,0,1"},
                2,
                "--region: '1e-310' is out of range"},
        Refusal{"number too long",
                {{"p.csv", "x,y\n0." + std::string(5000, '1') + ",0.5\n"}},
                {"lhat", "p.csv", "--region", unit},
                1,
                "p.csv:2: field x is longer than 400 characters"},
        Refusal{"escapes shown escaped",
                {{"p.csv", "x,y\n0.5\r\x1b[2K,0.5\n"}},
                {"lhat", "p.csv", "--region", unit},
                1,
                "p.csv:2: field x: '0.5\\r\\x1b[2K' is not a number"},
        Refusal{"NUL shown escaped",
                {{"p.csv", std::string("x,y\n0.5\0zz,0.5\n", 15)}},
                {"lhat", "p.csv", "--region", unit},
                1,
                "field x: '0.5\\x00zz' is not a number"},
        // Two small squares far apart: the model check on the bounding box
        // passed, and the simulation then gave up.
        Refusal{"hard core in a sparse window",
                {{"w.csv", sparse_window}},
                {"simulate", "inhibition", "--n", "50", "--r", "0.02", "--window", "w.csv"},
                2,
                "--r: 0.02 is too large for 50 points in the window: discs of diameter r would "
                "cover over 0.45 of it"},
        Refusal{"cluster radius in a sparse window",
                {{"w.csv", sparse_window}},
                {"simulate", "cluster", "--n", "20", "--mean", "2", "--radius", "100", "--window",
                 "w.csv"},
                2,
                "--radius: 100 is too large for the window: pi radius^2 exceeds 10000 times its "
                "area"},
        Refusal{"standard input twice",
                {},
                {"inside", "-", "-"},
                2,
                "points and polygon cannot both be standard input (-)"}),
    [](const auto &info) {
      // GoogleTest accepts only letters, digits and underscores here. The cast to unsigned char is
      // needed because isalnum is undefined for negative values.
      std::string name = info.param.what;
      for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// ---- columns ----------------------------------------------------------------------

TEST(Columns, InsideAddsItsColumnAndEchoesEveryOtherAsWritten) {
  Sandbox box;
  // Each odd spelling would be lost if the values were parsed and printed again: the plus sign and
  // trailing zero, the space after 0.3, the quotes around a comma and the capital Y. The second
  // point has y = 2 and falls outside the square.
  write(box, "p.csv", "id,x,Y\na,+0.10,0.5\n\"b,c\",0.3 ,2\n");
  auto r = box.run({"inside", "p.csv", fixture("square.csv")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "id,x,Y,inside\na,+0.10,0.5,1\n\"b,c\",0.3 ,2,0\n");
}

// The run from a file that the standard input run below is compared with. It needs w.geojson in
// the sandbox and must keep the same n and seed as the shell line.
std::vector<std::string> with_seed_window() {
  return {"simulate", "uniform", "--n", "3", "--seed", "1", "--window", "w.geojson"};
}

TEST(Columns, StandardInputIsReadForDash) {
  Sandbox box;
  write(box, "p.csv", pts);
  auto from_file = box.run({"lhat", "p.csv", "--region", unit, "--nbins", "5"});
  auto r = shell(box, "$HXPP lhat - --region 0,1,0,1 --nbins 5 < p.csv");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, from_file.out);
  write(box, "w.geojson", R"({"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,1]]]})");
  auto window = shell(box, "$HXPP simulate uniform --n 3 --seed 1 --window - < w.geojson");
  ASSERT_EQ(window.status, 0) << window.err;
  EXPECT_EQ(window.out, box.run(with_seed_window()).out);
  // Both inputs name the one stream, which the first reader would use up, so the command line
  // itself is refused with status 2.
  auto twice = shell(box, "$HXPP lhat - --window - < p.csv");
  EXPECT_EQ(twice.status, 2);
  EXPECT_THAT(twice.err, HasSubstr("standard input (-) can be read only once"));
  auto bad = shell(box, "printf 'x,y\\n0.5,zz\\n' | $HXPP lhat - --region 0,1,0,1");
  EXPECT_EQ(bad.status, 1);
  EXPECT_THAT(bad.err, HasSubstr("standard input:2: field y: 'zz' is not a number"));
}

// ---- window boundaries -------------------------------------------------------------

// Points on every edge and corner of the unit square: the same square as
// --region and as --window takes them all and gives the same L-hat.
TEST(WindowBoundary, IsInsideLikeTheRectangleEdges) {
  Sandbox box;
  // Four corners, four edge midpoints and one inner point. A boundary rule that dropped even one
  // edge would make the window run refuse points that the region run takes.
  write(box, "edges.csv", "x,y\n0,0\n0.5,0\n1,0\n1,0.5\n1,1\n0.5,1\n0,1\n0,0.5\n0.4,0.6\n");
  write(box, "square.geojson",
        R"({"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,1],[0,0]]]})");
  auto region = box.run({"lhat", "edges.csv", "--region", unit, "--nbins", "10"});
  auto window = box.run({"lhat", "edges.csv", "--window", "square.geojson", "--nbins", "10"});
  ASSERT_EQ(region.status, 0) << region.err;
  ASSERT_EQ(window.status, 0) << window.err;
  const auto r = cli::parse_csv(region.out), w = cli::parse_csv(window.out);
  const auto rl = r.column("lhat"), wl = w.column("lhat");
  ASSERT_EQ(rl.size(), wl.size());
  // The two runs describe the square differently, so a rounding difference is allowed here, unlike
  // in the comparisons of equal commands.
  for (std::size_t b = 0; b < rl.size(); ++b) EXPECT_NEAR(rl[b], wl[b], 1e-12) << b;
  write(box, "off.csv", "x,y\n0.5,0.5\n-0.001,0.5\n0.5,1.001\n");
  auto off = box.run({"lhat", "off.csv", "--window", "square.geojson"});
  EXPECT_EQ(off.status, 1);
  EXPECT_THAT(off.err, HasSubstr("off.csv:3: point (-0.001, 0.5) lies outside the window "
                                 "square.geojson (2 of 3 points do; use --clip to drop them)"));
}

// ---- outputs ------------------------------------------------------------------------

const std::vector<std::string> simulate3 = {"simulate", "uniform", "--n",  "3",
                                            "--region", unit,      "--seed", "1"};

// Takes args by value, so the shared command lines such as simulate3 stay unchanged.
std::vector<std::string> with(std::vector<std::string> args, std::vector<std::string> more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(Outputs, SymlinkIsFollowedAndKept) {
  Sandbox box;
  // The link dangles at first: the program has to create real.csv through it, not put a regular
  // file in the link's place.
  ASSERT_EQ(symlink("real.csv", box.path("link.csv").c_str()), 0);
  auto r = box.run(with(simulate3, {"--output", "link.csv"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(is_kind(box.path("link.csv"), S_IFLNK));
  EXPECT_TRUE(is_kind(box.path("real.csv"), S_IFREG));
  EXPECT_EQ(box.files(), (std::vector<std::string>{"link.csv", "real.csv"}));
  EXPECT_EQ(cli::read_file(box.path("real.csv")), box.run(simulate3).out);
}

TEST(Outputs, FifoAndStandardOutputAreWrittenDirectly) {
  Sandbox box;
  ASSERT_EQ(mkfifo(box.path("pipe").c_str(), 0644), 0);
  // Opening a FIFO for writing waits for a reader, so cat starts first in the background, and wait
  // lets it finish before got is read. The last run appends: opening /dev/stdout with truncation,
  // or replacing it, would lose the line "first".
  auto r = shell(box, "cat pipe > got & $HXPP simulate uniform --n 3 --region 0,1,0,1 --seed 1 "
                      "--output pipe; wait; $HXPP simulate uniform --n 3 --region 0,1,0,1 --seed 1 "
                      "--output /dev/stdout | cat > piped; echo first > appended; $HXPP simulate "
                      "uniform --n 3 --region 0,1,0,1 --seed 1 --output /dev/stdout >> appended");
  // This covers only the last command. The other two runs are judged by the contents compared
  // below.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(is_kind(box.path("pipe"), S_IFIFO));
  const std::string expected = box.run(simulate3).out;
  EXPECT_EQ(cli::read_file(box.path("got")), expected);
  EXPECT_EQ(cli::read_file(box.path("piped")), expected);
  EXPECT_EQ(cli::read_file(box.path("appended")), "first\n" + expected);
}

TEST(Outputs, DeviceNodeIsNeverReplaced) {
  Sandbox box;
  // A copy of /dev/null needs root; a symlink to it tests the same path otherwise.
  if (mknod(box.path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    ASSERT_EQ(symlink("/dev/null", box.path("null").c_str()), 0);
  }
  for (const char *target : {"null", "/dev/null"}) {
    auto r = box.run(with(simulate3, {"--output", target}));
    EXPECT_EQ(r.status, 0) << r.err;
  }
  // stat follows links, so this check holds for a real device node and for the symlink alike.
  struct stat st {};
  ASSERT_EQ(stat(box.path("null").c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(box.files(), std::vector<std::string>{"null"});
}

// A failed output fails the run, and no other output of it appears.
TEST(Outputs, AreCommittedTogether) {
  Sandbox box;
  // Every write to /dev/full fails with "No space left on device". The link gives the device a
  // name that ends in .svg.
  ASSERT_EQ(symlink("/dev/full", box.path("full.svg").c_str()), 0);
  const std::vector<std::string> lhat = {"lhat", fixture("cells20.csv"), "--region", unit};
  // The failing output changes from run to run: first the plot, then the table, then the table on
  // standard output. The good output of each run, o.csv, p.svg or p.pdf, must be missing from the
  // final listing.
  auto r = box.run(with(lhat, {"--plot", "full.svg", "--output", "o.csv"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("full.svg: write error: No space left on device"));
  r = box.run(with(lhat, {"--plot", "p.svg", "--output", "/dev/full"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("/dev/full: write error"));
  r = shell(box, "$HXPP lhat '" + fixture("cells20.csv") +
                     "' --region 0,1,0,1 --plot p.pdf > /dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("standard output: write error"));
  EXPECT_EQ(box.files(), std::vector<std::string>{"full.svg"});
}

// Buffered text may meet the error only when it is flushed, so status 1 shows that a late failure
// still reaches the exit status.
TEST(Outputs, HelpOnAFullDeviceFails) {
  Sandbox box;
  auto r = shell(box, "$HXPP --help > /dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("standard output: write error"));
}

// The plot goes to a FIFO nobody reads, so the run waits with the table's
// temporary file written: SIGINT or SIGTERM then removes it.
TEST(Outputs, SignalRemovesTheTemporaryFiles) {
  for (int sig : {SIGINT, SIGTERM}) {
    Sandbox box;
    ASSERT_EQ(mkfifo(box.path("plot.svg").c_str(), 0644), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child leaves only through exec or _exit. A normal exit would run the test program's own
    // cleanup and flush its buffers a second time.
    if (pid == 0) {
      if (chdir(box.path("").c_str()) != 0) _exit(127);
      // An ignored signal stays ignored across exec, so without this the program might never be
      // stopped by it.
      signal(sig, SIG_DFL);  // not ignored as in a background job
      execl(HXPP_PROGRAM, HXPP_PROGRAM, "lhat", fixture("cells20.csv").c_str(), "--region",
            unit.c_str(), "--plot", "plot.svg", "--output", "o.csv", static_cast<char *>(nullptr));
      _exit(127);
    }
    // Matches the start of the temporary name only, a dot, the output's name and another dot,
    // since the rest is not fixed.
    auto temp_written = [&] {
      for (const auto &name : box.files())
        if (name.rfind(".o.csv.", 0) == 0) return true;
      return false;
    };
    // Polls for at most 600 x 50 ms = 30 seconds. Sending the signal before the file exists would
    // prove nothing about its removal.
    for (int i = 0; i < 600 && !temp_written(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(temp_written());
    kill(pid, sig);
    int status = 0;
    // Waiting for the child's end also makes sure its cleanup is over before the folder is listed.
    waitpid(pid, &status, 0);
    // The process must end by the signal itself, not by an ordinary exit, so that its parent can
    // tell it was interrupted.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
    EXPECT_EQ(box.files(), std::vector<std::string>{"plot.svg"}) << sig;
  }
}

// ---- memory ---------------------------------------------------------------------------

TEST(Memory, RequestsBeyondTheLimitAreRefusedWithTheAmount) {
  Sandbox box;
  write(box, "p.csv", pts);
  // Each limit is set in front of one command only, so it does not carry over to the next. In the
  // awk case 100000 rows are sent but the message names 16384, so the refusal comes while the rows
  // are still being read.
  struct Case {
    std::string script, message;
  } cases[] = {
      {"HXPP_MEMORY_LIMIT=1000000 $HXPP simulate uniform --n 1000000 --region 0,1,0,1",
       "hxpp: --n: 1000000 points need about"},
      {"HXPP_MEMORY_LIMIT=100000000 $HXPP fit-strauss p.csv --region 0,1,0,1 --r 0.1 --ng 10000",
       "hxpp: --ng: 10000 x 10000 score locations need about 400 MB"},
      {"HXPP_MEMORY_LIMIT=100000000 $HXPP lhat p.csv --region 0,1,0,1 --nbins 1000000 "
       "--envelope 268",
       "hxpp: 268 simulations of 1000000 bins need about"},
      {"HXPP_MEMORY_LIMIT=1000000 $HXPP lhat p.csv --region 0,1,0,1 --nbins 1000000",
       "hxpp: L-hat of 3 points in 1000000 bins need about"},
      {"awk 'BEGIN { print \"x,y\"; for (i = 0; i < 100000; i++) print \"0.5,0.5\" }' | "
       "HXPP_MEMORY_LIMIT=1000000 $HXPP lhat - --region 0,1,0,1",
       "hxpp: standard input: 16384 rows need about"},
  };
  for (const auto &c : cases) {
    auto r = shell(box, c.script);
    // Looks at the message, not the script, where --nbins would match too. Messages that open with
    // --n or --ng blame an option and expect 2; the others expect 1.
    EXPECT_EQ(r.status, c.message.find("--n") != std::string::npos ? 2 : 1) << c.script;
    EXPECT_THAT(r.err, HasSubstr(c.message)) << c.script;
    EXPECT_EQ(r.out, "");
  }
}

#ifndef HXPP_TESTS_UNDER_SANITIZER
// A real address-space limit (the sanitizers' shadow memory needs more).
TEST(Memory, AddressSpaceLimitIsHonoured) {
  Sandbox box;
  write(box, "p.csv", pts);
  // ulimit -v counts in kilobytes, so this is about 400 MB against 268 million bin values. It
  // holds only inside the shell started for this script.
  auto r = shell(box, "ulimit -v 400000; $HXPP lhat p.csv --region 0,1,0,1 --nbins 1000000 "
                      "--envelope 268");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("268 simulations of 1000000 bins need about"));
  EXPECT_THAT(r.err, HasSubstr("this process may use"));
  // A bad_alloc here would mean that the allocation was tried and failed, not refused beforehand.
  EXPECT_THAT(r.err, ::testing::Not(HasSubstr("bad_alloc")));
}
#endif

}  // namespace
