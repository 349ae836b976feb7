# The R package's L-hat of a million uniform points in the unit square
# (runif after set.seed(1)), rmax 0.005, 100 bins (the grid form): the
# fastest of REPS calls of lhat() on each thread count, with the load
# average before each, as bench/lhat_scaling.sh times the core.
# usage: Rscript bench/r_lhat.R [REPS] [THREADS...]   (the package installed)
library(hxpp)
args <- as.integer(commandArgs(trailingOnly = TRUE))
reps <- if (length(args) >= 1L && !is.na(args[1])) args[1] else 5L
threads <- if (length(args) >= 2L) args[-1] else c(1L, 15L)
set.seed(1)
x <- runif(1e6)
y <- runif(1e6)
cat("| threads | seconds | load average |\n|---|---|---|\n")
for (t in threads) {
  load <- strsplit(readLines("/proc/loadavg"), " ")[[1]][1]
  best <- min(vapply(seq_len(reps), function(i) {
    system.time(lhat(x, y, rect = c(0, 1, 0, 1), rmax = 0.005, threads = t))[["elapsed"]]
  }, 0))
  cat(sprintf("| %d | %.3f | %s |\n", t, best, load))
}
