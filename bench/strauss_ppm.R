# The Strauss fit against spatstat's ppm (Strauss interaction, border
# correction with rbord = r, the default): the library's c at grids of
# ng = 20, 50, 100 and 200 locations a side beside ppm's gamma with nd = 100
# and nd = 200 dummy points a side, and the times, on patterns of 42 to
# 20,000 points (the shipped cells, swedishpines rescaled to the unit
# square, and patterns simulated by the library).
#   Rscript bench/strauss_ppm.R [HXPP]
suppressPackageStartupMessages({
  library(spatstat.geom)
  library(spatstat.model)
})
args <- commandArgs(trailingOnly = TRUE)
prog <- if (length(args) >= 1) args[1] else "build/release/cli/hxpp"
if (!file.exists(prog)) stop("no ", prog, ": run make build first")
dir <- tempfile("strauss_ppm")
dir.create(dir)

run <- function(...) {
  out <- system2(prog, c(...), stdout = TRUE)
  if (!is.null(attr(out, "status"))) stop(paste(out, collapse = "\n"))
  out
}
simulated <- function(name, model, n, extra) {
  file <- file.path(dir, paste0(name, ".csv"))
  run("simulate", model, "--n", n, "--region", "0,1,0,1", "--seed", "1", extra, "-o", file)
  read.csv(file)
}
sp <- spatstat.data::swedishpines
patterns <- list(
  list(name = "cells", xy = read.csv("data/cells.csv"), r = 0.1),
  list(name = "swedishpines/100", xy = data.frame(x = sp$x / 100, y = sp$y / 100), r = 0.07),
  list(name = "strauss 150 c 0.3", xy = simulated("s150", "strauss", 150, c("--c", "0.3", "--r", "0.08")), r = 0.08),
  list(name = "strauss 500 c 0.5", xy = simulated("s500", "strauss", 500, c("--c", "0.5", "--r", "0.05")), r = 0.05),
  list(name = "inhibition 2000", xy = simulated("i2000", "inhibition", 2000, c("--r", "0.01")), r = 0.015),
  list(name = "uniform 5000 r 0.1", xy = simulated("u5000", "uniform", 5000, character()), r = 0.1),
  list(name = "uniform 20000 r 0.01", xy = simulated("u20000", "uniform", 20000, character()), r = 0.01))

hxpp_fit <- function(file, r, ng) {
  t <- system.time(out <- run("fit-strauss", file, "--region", "0,1,0,1", "--r", r, "--ng", ng))
  c(c = read.csv(text = out)$c, time = t[["elapsed"]])
}
ppm_fit <- function(X, r, nd) {
  t <- system.time(fit <- ppm(X ~ 1, Strauss(r), nd = nd))
  c(gamma = unname(exp(coef(fit)[2])), time = t[["elapsed"]])
}

rows <- list()
for (p in patterns) {
  file <- file.path(dir, "pattern.csv")
  write.csv(data.frame(x = sprintf("%.17g", p$xy$x), y = sprintf("%.17g", p$xy$y)), file,
            row.names = FALSE, quote = FALSE)
  X <- ppp(p$xy$x, p$xy$y, window = owin(c(0, 1), c(0, 1)))
  row <- list(pattern = p$name, n = npoints(X), r = p$r)
  for (nd in c(100, 200)) {
    f <- ppm_fit(X, p$r, nd)
    row[[paste0("ppm_nd", nd)]] <- f[["gamma"]]
    row[[paste0("ppm_nd", nd, "_s")]] <- f[["time"]]
  }
  for (ng in c(20, 50, 100, 200)) {
    f <- hxpp_fit(file, p$r, ng)
    row[[paste0("hxpp_ng", ng)]] <- f[["c"]]
    row[[paste0("hxpp_ng", ng, "_s")]] <- f[["time"]]
  }
  rows[[length(rows) + 1]] <- as.data.frame(row, check.names = FALSE)
}
res <- do.call(rbind, rows)
options(width = 200)
print(format(res, digits = 4), row.names = FALSE)
cat("\nrelative difference of c from ppm's gamma at nd = 200:\n")
rel <- sapply(c(20, 50, 100, 200), function(ng) res[[paste0("hxpp_ng", ng)]] / res$ppm_nd200 - 1)
colnames(rel) <- paste0("ng", c(20, 50, 100, 200))
print(cbind(pattern = res$pattern, format(as.data.frame(rel), digits = 3)), row.names = FALSE)
