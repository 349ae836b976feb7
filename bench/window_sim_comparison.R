# Simulations in windows of any shape: the package against spatstat, timed
# in one R session on the same windows.
#   Rscript bench/window_sim_comparison.R [REPS]   (the package installed)
# Workloads: 100,000 uniform points in the unit square with a square hole
# [0.3, 0.6] x [0.4, 0.7] (runifpoint); a Strauss pattern of 300 points,
# gamma 0.5, r 0.05, in the same window (rmh with a fixed point count, 12,000
# steps, as the package's long run of 40 n steps); 100,000 uniform points in
# chorley's window. Prints one table row a workload: the fastest of REPS
# calls of each and the ratio.
suppressPackageStartupMessages({
  library(hxpp)
  library(spatstat.geom)
  library(spatstat.random)
})
reps <- as.integer(commandArgs(trailingOnly = TRUE)[1])
if (is.na(reps)) reps <- 5L

best <- function(f) min(vapply(seq_len(reps), function(i) {
  set.seed(i)
  system.time(f())[["elapsed"]]
}, 0))

holed <- owin(poly = list(list(x = c(0, 1, 1, 0), y = c(0, 0, 1, 1)),
                          list(x = c(0.3, 0.3, 0.6, 0.6), y = c(0.4, 0.7, 0.7, 0.4))))
chorley_window <- spatstat.data::chorley$window

row <- function(label, ours, theirs) {
  a <- best(ours)
  b <- best(theirs)
  cat(sprintf("| %s | %.4f s | %.4f s | %.1fx |\n", label, a, b, b / a))
}

cat("| workload | hxpp | spatstat | spatstat / hxpp |\n|---|---|---|---|\n")
row("uniform, 100,000 points, square with a hole",
    function() sim_uniform(100000, window = holed),
    function() runifpoint(100000, win = holed))
row("Strauss, 300 points, gamma 0.5, r 0.05, square with a hole",
    function() sim_strauss(300, c = 0.5, r = 0.05, window = holed),
    function() rmh(list(cif = "strauss", par = list(beta = 300, gamma = 0.5, r = 0.05), w = holed),
                   start = list(n.start = 300), control = list(p = 1, nrep = 12000),
                   verbose = FALSE))
row(sprintf("uniform, 100,000 points, chorley's window (%d vertices)",
            sum(lengths(lapply(chorley_window$bdry, `[[`, "x")))),
    function() sim_uniform(100000, window = chorley_window),
    function() runifpoint(100000, win = chorley_window))
