# print, format and summary say in a few lines what was computed.

test_that("patterns and L-hat curves print a short account", {
  cells <- hxpp_example("cells")
  expect_identical(format(cells), "point pattern: 42 points in [0, 1] x [0, 1]")
  expect_identical(format(summary(hxpp_example("redwood"))),
                   "point pattern: 62 points in [0, 1] x [-1, 0], 62 points per unit area")
  out <- capture.output(print(cells))
  expect_identical(out[c(1, length(out))],
                   c("point pattern: 42 points in [0, 1] x [0, 1]", "... and 36 more points"))
  expect_length(out, 9L)
  # Rows of a pattern keep its rectangle.
  expect_identical(attr(cells[1:3, ], "rect"), unit)
  expect_identical(class(cells[, "x", drop = FALSE]), "data.frame")

  expect_identical(format(lhat(cells)), c(
    "L-hat of 42 points in [0, 1] x [0, 1], t up to 0.25 in 100 bins",
    "smallest pair distance 0.08363; largest |L-hat(t) - t| = 0.086"))
  expect_output(print(lhat(cells)), "columns t and lhat")
  # The first rows of a curve still describe the whole estimate.
  expect_identical(format(head(lhat(cells), 3))[1L],
                   "L-hat of 42 points in [0, 1] x [0, 1], t up to 0.25 in 100 bins")
  # The routine's dmin = rmax means no pair within reach; bins past half the
  # diagonal are dropped.
  far <- lhat(c(0.1, 0.9), c(0.1, 0.9), unit, rmax = 2, nbins = 10)
  expect_identical(format(summary(far)), c(
    "L-hat of 2 points in [0, 1] x [0, 1], t up to 2 in 3 of 10 bins (the rest lie beyond half the diagonal)",
    "no pair closer than rmax = 2; largest |L-hat(t) - t| = 0.6"))
})

test_that("an envelope prints the model, s, the range, the tests and the verdict", {
  set.seed(1)
  e <- lhat_envelope(hxpp_example("cells"), nbins = 25, nsim = 19)
  lines <- format(e)
  expect_identical(lines[1:2], c(
    "L-hat envelope test: 42 points in [0, 1] x [0, 1] against uniform, 19 simulations",
    "t up to 0.25 in 25 bins, tested for 0.01 <= t <= 0.25; two.sided, alpha = 0.05"))
  p <- attr(e, "tests")$p_value
  expect_match(lines[3], sprintf("^  ERL \\(global rank envelope\\) +p = %s  \\(carries the verdict\\)$",
                                 p[1]))
  expect_match(lines[4], sprintf("^  MAD .* T = [0-9.e-]+ +p = %s$", p[2]))
  expect_match(lines[5], sprintf("^  DCLF .* T = [0-9.e-]+ +p = %s$", p[3]))
  expect_identical(lines[6],
                   "  (MAD and DCLF measure the deviation from the uniform model's mean of L-hat)")
  expect_identical(lines[7], paste("verdict:", attr(e, "verdict")$text))
  expect_identical(lines[8], paste0("  ", attr(e, "verdict")$detail))
  expect_output(print(e), "verdict: regular")
  s <- format(summary(e))
  expect_identical(s[seq_along(lines)], lines)
  expect_match(lines[9], "^note: 19 simulations are fewer than the 999 at which ERL is stable")
  expect_identical(s[length(lines) + 1L], "where L-hat leaves the ERL global envelope:")
  expect_match(s[length(s)], "^outside the pointwise band at [0-9]+ bins \\(pointwise: no overall level")
})

test_that("a Strauss fit prints its estimate, the note and, in summary, the score", {
  f <- strauss_fit(hxpp_example("cells"), r = 0.1, ng = 40)
  expect_identical(format(f), c(
    sprintf("Strauss pseudo-likelihood fit: c = %s (r = 0.1, 42 points, grid 40 x 40)",
            format(signif(f$c, 6))), f$note))
  s <- format(summary(f))
  expect_identical(s[1:2], format(f))
  expect_match(s[3], "^target [0-9.]+ \\(mean neighbours closer than r\\); score")
  expect_match(s[4], "evaluations of the score; the score changes sign in \\[0, 1\\]$")
})
