# The summary functions and their envelopes against spatstat, side by side in
# one R session (the installed hxpp package and spatstat.explore):
#   G and F of 10^6 uniform points, g of 20,000, and an envelope of 999
#   simulations over L, G and F for 1,000 points (spatstat: one envelope()
#   per function, each simulating its own 999 patterns).
#   Rscript bench/summary_comparison.R [THREADS] [WORKLOADS]
# WORKLOADS: a comma-separated subset of G,F,g,envelope (default all; g
# takes spatstat two to four minutes). Unit square, rmax 0.25, 100 bins, F
# on a 128 x 128 raster in both. Each hxpp call and spatstat's Fest: the
# best of three runs of several calls; spatstat's others: one call. Each
# hxpp result is compared with the same call on one thread.
suppressPackageStartupMessages({
  library(spatstat.explore)
  library(hxpp)
})
args <- commandArgs(trailingOnly = TRUE)
threads <- if (length(args) >= 1) as.integer(args[1]) else 0L
workloads <- if (length(args) >= 2) strsplit(args[2], ",")[[1]] else c("G", "F", "g", "envelope")
options(hxpp.threads = threads)
future::plan("sequential")
# Seconds a call: one call; with reps > 1, the best of three runs of reps
# calls each (the clock counts milliseconds).
timed <- function(f, reps = 1) {
  if (reps == 1) return(system.time(f())[["elapsed"]])
  min(replicate(3, system.time(for (i in seq_len(reps)) f())[["elapsed"]])) / reps
}
line <- function(what, a, b, same) {
  cat(sprintf("%-48s hxpp %9.4f s   spatstat %9.4f s   ratio %6.1f   %s\n", what, a, b, b / a,
              if (same) "same on 1 thread" else "DIFFERS ON 1 THREAD"))
}
cat(sprintf("load average before: %s\n", paste(readLines("/proc/loadavg"), collapse = "")))
set.seed(20261221)
rect <- c(0, 1, 0, 1)
s <- 100 / 0.25
r <- c(0, (1:400) / s)  # past the largest disc in the window, as Gest asks
rf <- c(0, (1:1600) / (4 * s))  # Fest wants its r spacing at most about eps / 4

n <- 1e6L
x <- runif(n); y <- runif(n)
X <- ppp(x, y, window = square(1))
if ("G" %in% workloads) {
  f <- function(t) gest(x, y, rect = rect, threads = t)
  line("G of 10^6 points (rs, km, han)", timed(function() f(threads), 5),
       timed(function() Gest(X, r = r, correction = c("rs", "km", "han"))),
       identical(f(threads), f(1L)))
}
if ("F" %in% workloads) {
  f <- function(t) fest(x, y, rect = rect, dimxy = c(128, 128), threads = t)
  line("F of 10^6 points (rs, km; 128 x 128 raster)", timed(function() f(threads), 20),
       timed(function() Fest(X, r = rf, correction = c("rs", "km"), dimyx = c(128, 128)), 5),
       identical(f(threads), f(1L)))
}

n <- 20000L
x <- runif(n); y <- runif(n)
X <- ppp(x, y, window = square(1))
if ("g" %in% workloads) {
  f <- function(t) pcfest(x, y, rect = rect, threads = t)
  line("g of 20,000 points (isotropic)", timed(function() f(threads), 2),
       timed(function() pcf(X, r = c(0, (1:100) / s), correction = "isotropic")),
       identical(f(threads), f(1L)))
}

n <- 1000L
x <- runif(n); y <- runif(n)
X <- ppp(x, y, window = square(1))
rl <- c(0, (1:100) / s)
if ("envelope" %in% workloads) {
  f <- function(t) {
    set.seed(1)  # the simulations' seeds come from R's stream
    summary_envelope(x, y, rect = rect, functions = c("L", "G", "F"), nsim = 999,
                     dimxy = c(128, 128), cores = t)
  }
  each <- c(
    L = timed(function() envelope(X, Lest, nsim = 999, r = rl, correction = "isotropic",
                                  global = TRUE, verbose = FALSE)),
    G = timed(function() envelope(X, Gest, nsim = 999, r = r, correction = "km", global = TRUE,
                                  verbose = FALSE)),
    F = timed(function() envelope(X, Fest, nsim = 999, r = rf, correction = "km",
                                  dimyx = c(128, 128), global = TRUE, verbose = FALSE)))
  cat(sprintf("  spatstat's envelopes: %s\n",
              paste(sprintf("%s %.1f s", names(each), each), collapse = ", ")))
  line("envelope, 999 simulations, L, G and F, n = 1000", timed(function() f(threads), 2),
       sum(each), identical(f(threads), f(1L)))
}
cat(sprintf("load average after: %s\n", paste(readLines("/proc/loadavg"), collapse = "")))
