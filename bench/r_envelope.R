# The envelope benchmark through the R package: a uniform pattern of 1,000
# points in the unit square tested against 2,499 uniform simulations (100
# bins, rmax 0.25), as `hxpp lhat --envelope 2499` does it.
# usage: Rscript bench/r_envelope.R [REPEATS]   (the package installed)
library(hxpp)
repeats <- as.integer(commandArgs(trailingOnly = TRUE)[1])
if (is.na(repeats)) repeats <- 3L
set.seed(1)
p <- sim_uniform(1000)
time_it <- function(cores, n = repeats) {
  t <- vapply(seq_len(n), function(i) {
    set.seed(2)
    system.time(lhat_envelope(p, nsim = 2499, cores = cores))[["elapsed"]]
  }, 0)
  stats::median(t)
}
all <- time_it(0)
one <- time_it(1, 1L)
cat(sprintf("| R package, all %d cores (`cores = 0`) | %.2f s | %.0f |\n",
            parallel::detectCores(), all, 2499 / all))
cat(sprintf("| R package, one thread (`cores = 1`) | %.2f s | %.0f |\n", one, 2499 / one))
