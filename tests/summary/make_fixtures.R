# Reference values of G, F, J and g from spatstat for the summary tests:
#   Rscript tests/summary/make_fixtures.R   (from the top of the source tree)
# writes tests/summary/fixtures/<case>.csv with the columns
#   t, G_rs, G_km, G_han, F_rs, F_km, J_km, g_iso, pcf_spatstat
# at the bin ends t_b = (b + 1) / (nbins / rmax) of the library.
#
# G and J come from Gest and Jest's definitions as spatstat computes them
# (Gest itself, on r = 0, t_0, t_1, ... carried on past the largest disc in
# the window, as Gest asks). F: spatstat's raster (as.mask with dimyx) and
# its histogram estimators (km.rs) on the exact distances from the pixel
# centres inside the window to the nearest data point and to the boundary;
# Fest itself measures the first of these with a pixel distance transform
# whose error reaches half a pixel, so its numbers differ by that much.
# g: the kernel sum with spatstat's isotropic weights (edge.Ripley) and the
# Epanechnikov kernel of half-width h = 0.15 / sqrt(n / area); pcf's own
# value (pcf_spatstat, the same kernel through a binned density estimate) is
# kept for the record, not for the test.
suppressMessages({
  library(spatstat.geom)
  library(spatstat.explore)
})

read_points <- function(name) read.csv(file.path("data", paste0(name, ".csv")))

reference <- function(X, nbins, rmax, nx, ny) {
  W <- Window(X)
  s <- nbins / rmax
  M <- as.mask(W, dimyx = c(ny, nx))
  P <- rasterxy.mask(M, drop = TRUE)
  Y <- ppp(P$x, P$y, window = W, check = FALSE)
  inradius <- max(bdist.points(Y))
  half_diag <- sqrt(diff(W$xrange)^2 + diff(W$yrange)^2) / 2
  used <- floor(s * min(rmax, half_diag))
  K <- max(used, ceiling(s * (inradius + max(nndist(X))) ) + 2)
  r <- c(0, (1:K) / s)
  keep <- 1 + (1:used)
  G <- Gest(X, r = r, correction = c("rs", "km", "han"))
  dist <- nncross(Y, X, what = "dist")
  bd <- bdist.points(Y)
  Fk <- km.rs(pmin(dist, bd), bd, dist <= bd, breaks = breakpts.from.r(r))
  J <- (1 - G$km) / (1 - Fk$km)
  n <- npoints(X)
  h <- 0.15 / sqrt(n / area(W))
  D <- pairdist(X)
  E <- edge.Ripley(X, D)
  off <- row(D) != col(D)
  t <- r[keep]
  g <- sapply(t, function(u) {
    z <- (u - D[off]) / h
    k <- ifelse(abs(z) < 1, 0.75 / h * (1 - z^2), 0)
    sum(k * E[off])
  }) * area(W) / (n * (n - 1) * 2 * pi * t)
  P <- pcf(X, r = c(0, t), correction = "isotropic", kernel = "epanechnikov", bw = h / sqrt(5))
  data.frame(t = t, G_rs = G$rs[keep], G_km = G$km[keep], G_han = G$han[keep],
             F_rs = Fk$rs[keep], F_km = Fk$km[keep], J_km = J[keep], g_iso = g,
             pcf_spatstat = P$iso[-1])
}

write_case <- function(name, X, nbins, rmax, nx, ny) {
  out <- reference(X, nbins, rmax, nx, ny)
  path <- file.path("tests", "summary", "fixtures", paste0(name, ".csv"))
  con <- file(path, "w")
  writeLines(sprintf("# nbins %d rmax %.17g nx %d ny %d", nbins, rmax, nx, ny), con)
  write.csv(format(out, digits = 17), con, row.names = FALSE, quote = FALSE)
  close(con)
}

# Bin ends off the data's decimal lattice (their coordinates are rounded),
# so that no distance falls exactly on a bin end: there spatstat's binning
# and the library's can differ in the last bit.
windows <- list(cells = owin(c(0, 1), c(0, 1)), japanesepines = owin(c(0, 1), c(0, 1)),
                redwood = owin(c(0, 1), c(-1, 0)))
for (name in names(windows)) {
  p <- read_points(name)
  write_case(name, ppp(p$x, p$y, window = windows[[name]]), 25, 0.2371, 100, 100)
}
# A pattern in an L-shaped window (the polygon of tests/summary/fixtures/lshape_window.csv).
poly <- read.csv(file.path("tests", "summary", "fixtures", "lshape_window.csv"))
W <- owin(poly = list(x = poly$x, y = poly$y))
set.seed(24)
X <- runifpoint(150, win = W)
write.csv(data.frame(x = sprintf("%.17g", X$x), y = sprintf("%.17g", X$y)),
          file.path("tests", "summary", "fixtures", "lshape_points.csv"), row.names = FALSE, quote = FALSE)
X <- ppp(as.numeric(sprintf("%.17g", X$x)), as.numeric(sprintf("%.17g", X$y)), window = W)
write_case("lshape", X, 20, 0.1913, 90, 80)
