# G, F, J and g, and envelopes of several summary functions.

test_that("G agrees with spatstat's Gest and the estimates have their columns", {
  p <- hxpp_example("cells")
  G <- gest(p, nbins = 25, rmax = 0.2371)
  expect_s3_class(G, "hxpp_fun")
  expect_named(G, c("t", "rs", "km", "han", "theo"))
  expect_named(fest(p, nbins = 5, dimxy = c(16, 16)), c("t", "rs", "km", "theo"))
  expect_named(jest(p, nbins = 5, dimxy = c(16, 16)), c("t", "km", "theo"))
  expect_named(pcfest(p, nbins = 5), c("t", "iso", "theo"))
  expect_identical(gest(p, nbins = 25, rmax = 0.2371, threads = 3), G)
  expect_match(format(G)[1L], "G \\(nearest-neighbour distances\\) of 42 points")
  skip_if_not_installed("spatstat.explore")
  X <- spatstat.geom::as.ppp(p)
  s <- 25 / 0.2371
  r <- c(0, (1:80) / s)
  ref <- spatstat.explore::Gest(X, r = r, correction = c("rs", "km", "han"))
  keep <- 1 + seq_len(nrow(G))
  expect_equal(G$km, ref$km[keep], tolerance = 1e-9)
  expect_equal(G$rs, ref$rs[keep], tolerance = 1e-9)
  expect_equal(G$han, ref$han[keep], tolerance = 1e-9)
  expect_s3_class(spatstat.explore::as.fv(G), "fv")
})

test_that("an envelope of several functions is reproducible and combined", {
  p <- hxpp_example("cells")
  set.seed(2)
  a <- summary_envelope(p, functions = c("L", "G", "F"), nsim = 19, nbins = 20,
                        dimxy = c(16, 16), cores = 1)
  set.seed(2)
  b <- summary_envelope(p, functions = c("L", "G", "F"), nsim = 19, nbins = 20,
                        dimxy = c(16, 16), cores = 2)
  expect_identical(a, b)
  expect_s3_class(a, "hxpp_summary_envelope")
  expect_equal(a$verdict$text, "regular")
  expect_true(is.finite(a$p_combined))
  expect_named(a$curves[[2]], c("t", "value", "theo", "lo", "hi", "lo_pointwise",
                                "hi_pointwise", "outside", "lo_combined", "hi_combined",
                                "outside_combined"))
  expect_match(format(a), "combined ERL test p", all = FALSE)
  expect_error(summary_envelope(p, functions = c("L", "K"), nsim = 9), "functions")
  expect_error(fest(p, dimxy = c(16)), "dimxy")
})
