# L-hat of 20,000 uniform points in the unit square, rmax 0.25, 100 bins:
# spatstat's Lest (isotropic correction) against the core's threaded L-hat,
# timed in one R session. The library's side runs in hxpp_lhat_time (built
# by make build), called from here on the same points.
#   Rscript bench/lest_comparison.R [HXPP_LHAT_TIME] [REPS]
# Prints the times, the ratios and the largest difference of the two L-hat
# curves at the bin ends (they differ by the estimators' details, such as
# spatstat's border handling and the library's value of pi, not by much).
suppressPackageStartupMessages(library(spatstat.explore))
args <- commandArgs(trailingOnly = TRUE)
prog <- if (length(args) >= 1) args[1] else "build/release/bench/hxpp_lhat_time"
reps <- if (length(args) >= 2) as.integer(args[2]) else 3L
if (!file.exists(prog)) stop("no ", prog, ": run make build first")

set.seed(20261221)
n <- 20000L
x <- runif(n)
y <- runif(n)
X <- ppp(x, y, window = owin(c(0, 1), c(0, 1)))
rmax <- 0.25
bins <- 100L
r <- seq(0, rmax, length.out = bins + 1L)

best <- function(f) min(vapply(seq_len(reps), function(i) system.time(f())[["elapsed"]], 0))
lest <- NULL
t_spatstat <- best(function() lest <<- Lest(X, r = r, correction = "isotropic"))

points_file <- tempfile(fileext = ".txt")
write.table(cbind(sprintf("%.17g", x), sprintf("%.17g", y)), points_file,
            quote = FALSE, row.names = FALSE, col.names = FALSE)
hxpp_time <- function(threads) {
  out <- system2(prog, c(points_file, 0, 1, 0, 1, bins, rmax, threads, reps), stdout = TRUE)
  list(seconds = as.numeric(sub("^seconds ", "", out[1])),
       lhat = as.numeric(strsplit(sub("^lhat ", "", out[2]), " ")[[1]]))
}
cores <- parallel::detectCores()
one <- hxpp_time(1)
all <- hxpp_time(cores)
unlink(points_file)

cat(sprintf("%-40s %10s %12s\n", "L-hat, n = 20,000, rmax 0.25, 100 bins", "seconds", "vs spatstat"))
row <- function(name, s) cat(sprintf("%-40s %10.3f %11.1fx\n", name, s, t_spatstat / s))
row("spatstat.explore::Lest (isotropic)", t_spatstat)
row("hxpp, 1 thread", one$seconds)
row(sprintf("hxpp, %d threads", cores), all$seconds)
cat(sprintf("hxpp %d threads vs 1 thread: %.1fx\n", cores, one$seconds / all$seconds))
cat(sprintf("largest |difference| of the curves at the bin ends: %.2e\n",
            max(abs(lest$iso[-1] - all$lhat))))
stopifnot(identical(one$lhat, all$lhat))
