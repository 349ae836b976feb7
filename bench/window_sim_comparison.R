# Simulations in windows of any shape: the package and its CLI against
# spatstat, timed in one R session on the same windows.
#   Rscript bench/window_sim_comparison.R [REPS] [CLI]   (the package installed)
# or bench/window_sim.sh, which installs the package and names the CLI.
# Windows: the unit square with a square hole [0.3, 0.6] x [0.4, 0.7] (area
# 0.91), and chorley's window (spatstat.data). Workloads in each: 100,000
# uniform points (runifpoint); a Strauss pattern of 300 points, gamma 0.5
# (rmh with a fixed point count, 12,000 steps, as the package's long run of
# 40 n steps); 1,000 points by sequential inhibition (rSSI). The interaction
# distances are 0.05 and 0.02 in the holed square and scaled by the square
# root of the area in chorley's window, so that each disc holds as many
# points on average. Prints one table row a workload: the fastest of REPS
# calls of each (see best), the ratios, and the CLI's time for the same
# pattern (a process started and its CSV written to a temporary file), when
# CLI names the hxpp program; then R's unif_rand alone for the draws of each
# Strauss chain, and the CLI's start alone.
suppressPackageStartupMessages({
  library(hxpp)
  library(spatstat.geom)
  library(spatstat.random)
})
args <- commandArgs(trailingOnly = TRUE)
reps <- as.integer(args[1])
if (is.na(reps)) reps <- 5L
cli <- if (length(args) >= 2) args[2] else ""

# The fastest of reps calls of f, each after set.seed(i) and a garbage
# collection (so that no call pays for the garbage of the one before),
# timed by Sys.time (microseconds; system.time counts whole milliseconds).
best <- function(f) {
  min(vapply(seq_len(reps), function(i) {
    set.seed(i)
    invisible(gc(FALSE))
    t0 <- Sys.time()
    f()
    as.double(Sys.time() - t0, units = "secs")
  }, 0))
}

holed <- owin(poly = list(list(x = c(0, 1, 1, 0), y = c(0, 0, 1, 1)),
                          list(x = c(0.3, 0.3, 0.6, 0.6), y = c(0.4, 0.7, 0.7, 0.4))))
chorley_window <- spatstat.data::chorley$window
vertices <- function(w) sum(lengths(lapply(w$bdry, `[[`, "x")))

# The window as the CLI reads it: x, y and a ring name a row.
window_file <- function(w) {
  f <- tempfile(fileext = ".csv")
  rings <- do.call(rbind, lapply(seq_along(w$bdry), function(i) {
    data.frame(x = sprintf("%.17g", w$bdry[[i]]$x), y = sprintf("%.17g", w$bdry[[i]]$y),
               ring = paste0("r", i))
  }))
  write.csv(rings, f, row.names = FALSE, quote = FALSE)
  f
}

cli_time <- function(args) {
  if (!nzchar(cli)) return(NA_real_)
  out <- tempfile(fileext = ".csv")
  on.exit(unlink(out))
  best(function() {
    status <- system2(cli, c(args, if (length(args) > 1) c("--seed", "1", "-o", out)),
                      stdout = FALSE)
    if (!identical(status, 0L)) stop("the CLI failed: ", paste(args, collapse = " "))
  })
}

row <- function(label, ours, theirs, cli_args) {
  a <- best(ours)
  b <- best(theirs)
  c <- cli_time(cli_args)
  cli_text <- if (is.na(c)) "" else sprintf("%.1f ms (%.1fx)", 1e3 * c, b / c)
  cat(sprintf("| %s | %.2f ms | %.1f ms | %.1fx | %s |\n", label, 1e3 * a, 1e3 * b, b / a,
              cli_text))
}

strauss_rmh <- function(w, r) {
  function() rmh(list(cif = "strauss", par = list(beta = 300, gamma = 0.5, r = r), w = w),
                 start = list(n.start = 300), control = list(p = 1, nrep = 12000),
                 verbose = FALSE)
}

workloads <- function(name, w) {
  scale <- sqrt(area(w) / area(holed))
  rs <- 0.05 * scale
  ri <- 0.02 * scale
  file <- window_file(w)
  on.exit(unlink(file))
  win <- c("--window", file)
  row(sprintf("uniform, 100,000 points, %s", name),
      function() sim_uniform(100000, window = w),
      function() runifpoint(100000, win = w),
      c("simulate", "uniform", "--n", "100000", win))
  row(sprintf("Strauss, 300 points, gamma 0.5, r %.4g, %s", rs, name),
      function() sim_strauss(300, c = 0.5, r = rs, window = w),
      strauss_rmh(w, rs),
      c("simulate", "strauss", "--n", "300", "--c", "0.5", "--r", format(rs, digits = 17), win))
  row(sprintf("inhibition, 1,000 points, r %.4g, %s", ri, name),
      function() sim_inhibition(1000, r = ri, window = w),
      function() rSSI(ri, 1000, win = w),
      c("simulate", "inhibition", "--n", "1000", "--r", format(ri, digits = 17), win))
}

# R's unif_rand alone for as many draws as a Strauss chain makes (the counts
# of seed 1, from build/release/bench/hxpp_window_sim_time): the part of the
# chain's time that the prescribed draws take. Skipped when the small C
# routine cannot be compiled.
unif_rand_row <- function(label, draws) {
  so <- file.path(tempdir(), paste0("unif_rand_time", .Platform$dynlib.ext))
  if (!file.exists(so)) {
    src <- file.path(tempdir(), "unif_rand_time.c")
    file.copy(unif_rand_source, src, overwrite = TRUE)
    status <- system2(file.path(R.home("bin"), "R"), c("CMD", "SHLIB", "-o", so, src),
                      stdout = FALSE, stderr = FALSE)
    if (!identical(status, 0L)) return(invisible())
  }
  dyn.load(so)
  t <- best(function() .Call("unif_rand_draws", as.integer(draws)))
  cat(sprintf("| R's unif_rand alone, %s draws (%s) | %.2f ms | | | |\n",
              format(draws, big.mark = ","), label, 1e3 * t))
}
unif_rand_source <- file.path(dirname(sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE)[1])),
                              "unif_rand_time.c")

cat(sprintf("fastest of %d; load average %s\n\n", reps,
            paste(readLines("/proc/loadavg"), collapse = "")))
cat("| workload | hxpp (R) | spatstat | spatstat / hxpp | CLI (spatstat / CLI) |\n",
    "|---|---|---|---|---|\n", sep = "")
workloads("square with a hole", holed)
workloads(sprintf("chorley's window (%d vertices)", vertices(chorley_window)), chorley_window)
unif_rand_row("the Strauss chain's in the square with a hole", 158683)
unif_rand_row("the Strauss chain's in chorley's window", 201214)
if (nzchar(cli)) cat(sprintf("| the CLI's start alone (`hxpp --version`) | | | | %.1f ms |\n",
                             1e3 * cli_time("--version")))
