# Windows of any shape: rings with the even-odd rule (a ring inside a ring
# is a hole), given as a list of rings, an owin or the window of a ppp.

square <- list(x = c(0, 1, 1, 0), y = c(0, 0, 1, 1))
ell <- list(list(x = c(0, 2, 2, 1, 1, 0), y = c(0, 0, 1, 1, 2, 2)))
holed <- list(list(x = c(0, 3, 3, 0), y = c(0, 0, 3, 3)),
              list(x = c(1, 1, 2, 2), y = c(1, 2, 2, 1)))

test_that("a rectangle given as a window gives the rectangle's results", {
  p <- hxpp_example("cells")
  ref <- lhat(p, rect = unit)
  w <- lhat(p$x, p$y, window = list(square))
  expect_equal(w$lhat, ref$lhat, tolerance = 1e-12)
  expect_identical(w$t, ref$t)
  # In the unit square no candidate is rejected, so each simulation draws
  # the rectangle's variates in the rectangle's order.
  sims <- list(uniform = function(...) sim_uniform(60, ...),
               inhibition = function(...) sim_inhibition(40, ..., r = 0.05),
               strauss = function(...) sim_strauss(40, ..., c = 0.3, r = 0.08))
  for (name in names(sims)) {
    set.seed(11)
    a <- sims[[name]](rect = unit)
    set.seed(11)
    b <- sims[[name]](window = square)
    expect_identical(c(b$x, b$y), c(a$x, a$y), info = name)
    expect_identical(attr(b, "rect"), unit, info = name)
  }
})

test_that("simulations in a window lie inside it and carry it", {
  for (w in list(ell, holed)) {
    set.seed(5)
    pats <- list(sim_uniform(300, window = w), sim_inhibition(60, window = w, r = 0.05),
                 sim_strauss(60, window = w, c = 0.2, r = 0.1, longrun = FALSE),
                 sim_cluster(80, window = w, mean = 5, radius = 0.2))
    for (p in pats) {
      expect_s3_class(p, "hxpp_pattern")
      expect_true(all(hxpp:::window_inside(attr(p, "window"), p$x, p$y)))
      expect_false(any(p$x > 1 & p$y > 1 & p$x < 2 & p$y < 2))  # the notch or the hole
      expect_identical(lhat(p), lhat(p$x, p$y, window = w))  # the pattern's own window
    }
  }
  expect_match(format(pats[[1L]]), "300 points in a window of 2 rings, area 8")
  expect_match(format(summary(lhat(pats[[1L]]))), "window of 2 rings, area 8", all = FALSE)
  set.seed(6)
  e <- lhat_envelope(pats[[2L]], model = "inhibition", r = 0.05, nsim = 19, cores = 1)
  expect_match(format(e)[1L], "60 points in a window of 2 rings")
  expect_true(is.finite(strauss_fit(pats[[3L]], r = 0.1)$c))
  grDevices::pdf(NULL)
  on.exit(grDevices::dev.off())
  expect_silent(plot(pats[[1L]]))
})

test_that("bad windows and points outside give clear errors", {
  cases <- list(
    list(list(list(x = 1:2, y = 1:2)), "at least 3 vertices"),
    list(list(list(x = c(0, 1, NA), y = c(0, 0, 1))), "must not contain NA"),
    list(list(list(x = c(0, 1, 1), y = c(0, 0))), "as many y as x"),
    list(list(list(x = c(0, 1, 2), y = c(0, 0, 0))), "`window`"),
    list(list(1:3), "ring 1 must be a list or data frame with x and y"),
    list(list(), "must be an owin, a ppp, or a list of rings"))
  for (case in cases) {
    expect_error(sim_uniform(5, window = case[[1L]]), case[[2L]], info = case[[2L]])
  }
  expect_error(lhat(1.5, 1.5, window = ell), "`x` has 1 of 1 points outside `window`")
  expect_error(lhat(0.5, 0.5, rect = unit, window = ell), "`window` must not be given with `rect`")
  expect_error(sim_strauss(start = data.frame(x = 0.5, y = 0.5), window = ell, c = 0.5, r = 0.1),
               "`start` must lie in a rectangle")
})

test_that("a ppp with a polygonal window round trips", {
  skip_if_not_installed("spatstat.geom")
  H <- spatstat.geom::owin(poly = holed)
  set.seed(8)
  q <- sim_uniform(50, H)
  expect_s3_class(q, "ppp")
  expect_identical(q$window, H)
  set.seed(8)
  p <- sim_uniform(50, window = holed)
  expect_identical(c(q$x, q$y), c(p$x, p$y))
  expect_equal(lhat(q)$lhat, lhat(p)$lhat, tolerance = 1e-12)
  # The rings of a list come back as spatstat orients them, whatever their
  # orientation here: outer anticlockwise, the hole clockwise.
  flipped <- lapply(holed, function(r) lapply(r, rev))
  set.seed(8)
  back <- spatstat.geom::as.ppp(sim_uniform(50, window = flipped))
  expect_equal(spatstat.geom::area(back$window), 8)
  expect_identical(c(back$x, back$y), c(q$x, q$y))
  expect_equal(lhat(back)$lhat, lhat(p)$lhat, tolerance = 1e-12)
})

test_that("an owin given again takes the window it gave, a changed one its own", {
  skip_if_not_installed("spatstat.geom")
  shifted <- function(dx) {
    spatstat.geom::owin(poly = lapply(holed, function(r) list(x = r$x + dx, y = r$y)))
  }
  # More owins than are kept, each given twice in a row, twice over; -0
  # after 0 is not 0 (a bit for bit match only).
  negative_zero <- shifted(0)
  negative_zero$bdry[[1L]]$x[negative_zero$bdry[[1L]]$x == 0] <- -0
  owins <- c(list(shifted(0), negative_zero), lapply(c(0.25, 0.5, 1, 2), shifted))
  for (pass in 1:2) {
    for (w in c(owins, owins)[order(rep(seq_along(owins), 2))]) {
      got <- hxpp:::as_window(w)
      fresh <- hxpp:::window_of(w, "window")
      expect_identical(got, fresh)
      expect_identical(1 / got$x, 1 / fresh$x)
    }
  }
  p <- spatstat.geom::ppp(1.5, 0.5, window = owins[[4L]])
  expect_identical(hxpp:::as_window(p), hxpp:::window_of(owins[[4L]], "window"))
  mask <- spatstat.geom::as.mask(owins[[1L]], dimyx = 8)
  expect_error(hxpp:::as_window(mask), "not a mask")
  expect_error(hxpp:::as_window(mask), "not a mask")
})
