# The summary functions and their envelopes against spatstat, side by side in
# one R session (the installed hxpp package and spatstat.explore):
#   G and F of 10^6 uniform points, g of 20,000, and an envelope of 999
#   simulations over L, G and F for 1,000 points (spatstat: one envelope()
#   per function, each simulating its own 999 patterns).
#   Rscript bench/summary_comparison.R [THREADS]
# Unit square, rmax 0.25, 100 bins; F on a 128 x 128 raster in both.
suppressPackageStartupMessages({
  library(spatstat.explore)
  library(hxpp)
})
args <- commandArgs(trailingOnly = TRUE)
threads <- if (length(args) >= 1) as.integer(args[1]) else 0L
options(hxpp.threads = threads)
future::plan("sequential")
timed <- function(f) system.time(f())[["elapsed"]]
line <- function(what, a, b) {
  cat(sprintf("%-44s hxpp %8.2f s   spatstat %8.2f s   ratio %6.1f\n", what, a, b, b / a))
}
set.seed(20261221)
rect <- c(0, 1, 0, 1)
s <- 100 / 0.25
r <- c(0, (1:400) / s)  # past the largest disc in the window, as Gest asks
rf <- c(0, (1:1600) / (4 * s))  # Fest wants its r spacing at most about eps / 4

n <- 1e6L
x <- runif(n); y <- runif(n)
X <- ppp(x, y, window = square(1))
line("G of 10^6 points (rs, km, han)",
     timed(function() gest(x, y, rect = rect, threads = threads)),
     timed(function() Gest(X, r = r, correction = c("rs", "km", "han"))))
line("F of 10^6 points (rs, km; 128 x 128 raster)",
     timed(function() fest(x, y, rect = rect, dimxy = c(128, 128), threads = threads)),
     timed(function() Fest(X, r = rf, correction = c("rs", "km"), dimyx = c(128, 128))))

n <- 20000L
x <- runif(n); y <- runif(n)
X <- ppp(x, y, window = square(1))
line("g of 20,000 points (isotropic)",
     timed(function() pcfest(x, y, rect = rect, threads = threads)),
     timed(function() pcf(X, r = c(0, (1:100) / s), correction = "isotropic")))

n <- 1000L
x <- runif(n); y <- runif(n)
X <- ppp(x, y, window = square(1))
rl <- c(0, (1:100) / s)
line("envelope, 999 simulations, L, G and F, n = 1000",
     timed(function() summary_envelope(x, y, rect = rect, functions = c("L", "G", "F"),
                                       nsim = 999, dimxy = c(128, 128), cores = threads)),
     timed(function() {
       envelope(X, Lest, nsim = 999, r = rl, correction = "isotropic", global = TRUE,
                verbose = FALSE)
       envelope(X, Gest, nsim = 999, r = r, correction = "km", global = TRUE, verbose = FALSE)
       envelope(X, Fest, nsim = 999, r = rf, correction = "km", dimyx = c(128, 128),
                global = TRUE, verbose = FALSE)
     }))
