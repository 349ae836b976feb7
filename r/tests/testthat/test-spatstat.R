# spatstat is suggested only: with it, patterns convert to ppp and curves to
# fv, and simulators given a ppp or owin return a ppp; without it the
# package loads and works.

test_that("patterns and ppp objects convert both ways", {
  skip_if_not_installed("spatstat.geom")
  for (name in c("cells", "redwood")) {
    p <- hxpp_example(name)
    w <- spatstat.geom::as.ppp(p)
    expect_s3_class(w, "ppp")
    expect_identical(c(w$window$xrange, w$window$yrange), attr(p, "rect"))
    expect_identical(c(w$x, w$y), c(p$x, p$y))
    expect_identical(lhat(w), lhat(p))
  }
  # A simulator given a ppp or an owin returns a ppp in that window.
  redwood <- spatstat.geom::as.ppp(hxpp_example("redwood"))
  set.seed(3)
  a <- sim_uniform(25, c(0, 1, -1, 0))
  for (region in list(redwood, redwood$window)) {
    set.seed(3)
    expect_identical(sim_uniform(25, region), spatstat.geom::as.ppp(a))
  }
  set.seed(4)
  s <- sim_strauss(start = redwood, c = 0.5, r = 0.05)
  set.seed(4)
  expect_identical(s, spatstat.geom::as.ppp(sim_strauss(start = hxpp_example("redwood"),
                                                        c = 0.5, r = 0.05)))
  mask <- spatstat.geom::as.mask(spatstat.geom::disc(0.5, c(0.5, 0.5)))
  expect_error(sim_uniform(5, mask), "`rect` must have a rectangular or polygonal window")
})

test_that("an L-hat curve is an fv object for spatstat's tools", {
  skip_if_not_installed("spatstat.explore")
  l <- lhat(hxpp_example("cells"), nbins = 50)
  f <- spatstat.explore::as.fv(l)
  expect_s3_class(f, "fv")
  expect_identical(f$r, l$t)
  expect_identical(f$iso, l$lhat)
  expect_identical(f$theo, l$t)
  expect_identical(with(f, iso - theo), l$lhat - l$t)
  grDevices::pdf(NULL)
  on.exit(grDevices::dev.off())
  expect_no_error(plot(f))
})

test_that("the package loads and works where spatstat is not installed", {
  # A library holding only this package and what it imports, with the site
  # libraries (where spatstat lives) out of reach.
  lib <- tempfile("lib")
  dir.create(lib)
  on.exit(unlink(lib, recursive = TRUE))
  db <- utils::installed.packages()
  needs <- tools::package_dependencies("hxpp", db = db, which = c("Depends", "Imports"),
                                       recursive = TRUE)[[1]]
  needs <- setdiff(needs, rownames(db)[db[, "Priority"] %in% "base"])
  expect_false(any(grepl("^spatstat", needs)))
  for (pkg in c("hxpp", needs)) file.symlink(find.package(pkg), file.path(lib, pkg))
  script <- tempfile(fileext = ".R")
  writeLines(c(
    "library(hxpp)",
    "stopifnot(!requireNamespace('spatstat.geom', quietly = TRUE))",
    "set.seed(1)",
    "p <- sim_uniform(40)",
    "l <- lhat(p)",
    "stopifnot(nrow(l) == 100, inherits(p, 'hxpp_pattern'))",
    "print(p); print(l)",
    "cat('worked\\n')"), script)
  env <- c(paste0("R_LIBS=", lib), "R_LIBS_USER=/nonexistent", "R_LIBS_SITE=/nonexistent")
  out <- suppressWarnings(system2(file.path(R.home("bin"), "Rscript"), c("--vanilla", script),
                                  env = env, stdout = TRUE, stderr = TRUE))
  expect_identical(attr(out, "status"), NULL, info = paste(out, collapse = "\n"))
  expect_identical(utils::tail(out, 1), "worked")
})

test_that("an envelope is an fv object shaded between its global bounds", {
  skip_if_not_installed("spatstat.explore")
  set.seed(2)
  e <- lhat_envelope(hxpp_example("redwood"), nsim = 19, nbins = 40)
  f <- spatstat.explore::as.fv(e)
  expect_s3_class(f, "fv")
  expect_identical(f$r, e$t)
  expect_identical(list(f$obs, f$theo, f$lo, f$hi, f$plo, f$phi),
                   list(e$lhat, e$centre, e$lo, e$hi, e$lo_pointwise, e$hi_pointwise))
  expect_identical(spatstat.explore::fvnames(f, ".s"), c("lo", "hi"))
  set.seed(3)
  k <- lhat_envelope(hxpp_example("redwood"), nsim = 19, nbins = 40, model = "cluster",
                     mean = 10, radius = 0.1)
  expect_identical(spatstat.explore::as.fv(k)$mmean, k$centre)
  grDevices::pdf(NULL)
  on.exit(grDevices::dev.off())
  expect_no_error(plot(f))
})
