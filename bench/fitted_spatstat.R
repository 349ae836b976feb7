# Fitted models beside spatstat, in one R session (docs/fitted-models.md):
# the cluster fit of redwood and of 20 patterns of the library's cluster
# model beside kppm(X ~ 1, "MatClust") with the same contrast; the two-stage
# test of the fitted cluster model of redwood beside dg.test; the time of a
# bootstrap of B = 999 (Strauss fit of swedishpines, cluster fit of redwood)
# on all cores, and of the two-stage test with 99 x 99 simulations beside
# dg.test's.
# usage: Rscript bench/fitted_spatstat.R   (the package installed; spatstat.model)
suppressMessages({
  library(hxpp)
  library(spatstat.model)
  library(spatstat.explore)
})
cores <- parallel::detectCores()
rw <- spatstat.data::redwood
sp <- spatstat.data::swedishpines
rect_rw <- c(0, 1, -1, 0)
kppm_fit <- function(X) {
  kppm(X ~ 1, "MatClust", statistic = "K", rmin = 0, rmax = 0.25, q = 1 / 4, p = 2)
}
row <- function(name, h, k, area) {
  cat(sprintf("| %s | %.4g | %.4g | %.4g | %.4g |\n", name, h$mean, h$radius,
              k$modelpar[["kappa"]] * area, k$modelpar[["R"]]))
}

cat("\n## Cluster fit of redwood (contrast over 0 <= t <= 0.25, q = 1/4, p = 2)\n\n")
cat("| pattern | hxpp mean | hxpp radius | kppm kappa x area | kppm R |\n|---|---|---|---|---|\n")
h <- cluster_fit(rw$x, rw$y, rect = rect_rw)
k <- kppm_fit(rw)
row("redwood", h, k, 1)

cat("\n## 20 patterns of the library's cluster model (n 80, mean 10, radius 0.08)\n\n")
cat("| pattern | hxpp mean | hxpp radius | kppm kappa x area | kppm R |\n|---|---|---|---|---|\n")
ppseeds(20261221L)
ratios <- NULL
for (i in 1:20) {
  p <- sim_cluster(80, c(0, 1, 0, 1), mean = 10, radius = 0.08)
  hi <- cluster_fit(p$x, p$y, rect = c(0, 1, 0, 1))
  ki <- kppm_fit(ppp(p$x, p$y, c(0, 1), c(0, 1)))
  row(i, hi, ki, 1)
  ratios <- rbind(ratios, c(hi$mean / ki$modelpar[["kappa"]], hi$radius / ki$modelpar[["R"]]))
}
cat(sprintf("\nmedian ratio hxpp / kppm: mean %.3f, radius %.3f\n", median(ratios[, 1]),
            median(ratios[, 2])))

cat("\n## Two-stage test of the fitted cluster model of redwood, 99 x 99 simulations\n\n")
set.seed(1)
tm_h <- system.time(th <- fit_test(h, nsim = 99, test = "dclf", cores = 0))[["elapsed"]]
set.seed(1)
tm_e <- system.time(te <- fit_test(h, nsim = 99, cores = 0))[["elapsed"]]
set.seed(1)
tm_d <- system.time(d <- dg.test(k, nsim = 99, verbose = FALSE))[["elapsed"]]
cat("| test | first-stage p | adjusted p | time |\n|---|---|---|---|\n")
cat(sprintf("| hxpp fit_test, DCLF on L-hat, all %d cores | %.3g | %.3g | %.2f s |\n", cores,
            attr(th, "p_first"), attr(th, "p_value"), tm_h))
cat(sprintf("| hxpp fit_test, ERL on L-hat, all %d cores | %.3g | %.3g | %.2f s |\n", cores,
            attr(te, "p_first"), attr(te, "p_value"), tm_e))
cat(sprintf("| spatstat dg.test (DCLF on K, 99 x 98, kppm refits) | %.3g | %.3g | %.2f s |\n",
            d$statistic[["p0"]], d$p.value, tm_d))

cat("\n## Bootstrap of B = 999, all cores\n\n")
sf <- strauss_fit(sp$x, sp$y, rect = c(0, 96, 0, 100), r = 7, ng = 50)
set.seed(2)
tm_s <- system.time(bs <- fit_bootstrap(sf, nsim = 999, cores = 0))[["elapsed"]]
set.seed(2)
tm_c <- system.time(bc <- fit_bootstrap(h, nsim = 999, cores = 0))[["elapsed"]]
cat("| fit | estimate | SE | 95% percentile interval | time |\n|---|---|---|---|---|\n")
out <- function(name, b, tm) {
  for (i in seq_len(nrow(b$parameters))) {
    q <- b$parameters[i, ]
    cat(sprintf("| %s %s | %.4g | %.3g | [%.4g, %.4g] | %.2f s |\n", name, q$parameter,
                q$estimate, q$se, q$lower, q$upper, tm))
  }
}
out("Strauss (swedishpines, r 7)", bs, tm_s)
out("cluster (redwood)", bc, tm_c)
