# usage: Rscript cli_r_fitted.R DATA_DIR
# The bootstrap and the two-stage test of the cluster fit of redwood and of
# the Strauss fit of japanesepines for seed 17, as JSON with every double in
# 17 significant digits, for comparison with the CLI's.
library(hxpp)
dir <- commandArgs(trailingOnly = TRUE)[1]
read <- function(name) utils::read.csv(file.path(dir, name))
num <- function(v) paste0("[", paste(sprintf("%.17g", v), collapse = ","), "]")
one <- function(fit, longrun) {
  set.seed(17)
  b <- fit_bootstrap(fit, nsim = 20, longrun = longrun, cores = 2)
  set.seed(17)
  t <- fit_test(fit, nsim = 19, longrun = longrun, cores = 2)
  paste0('{"se":', num(b$parameters$se), ',"lower":', num(b$parameters$lower),
         ',"upper":', num(b$parameters$upper),
         ',"p_adjusted":', sprintf("%.17g", attr(t, "p_value")),
         ',"p_first":', sprintf("%.17g", attr(t, "p_first")),
         ',"verdict":"', attr(t, "verdict")$text, '"}')
}
rw <- read("redwood.csv")
jp <- read("japanesepines.csv")
cat('{"cluster":', one(cluster_fit(rw$x, rw$y, rect = c(0, 1, -1, 0)), TRUE),
    ',"strauss":', one(strauss_fit(jp$x, jp$y, rect = c(0, 1, 0, 1), r = 0.07, ng = 20), FALSE),
    "}\n", sep = "")
