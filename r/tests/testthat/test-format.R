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
  # The routine's dmin = rmax means no pair within reach; bins past half the
  # diagonal are dropped.
  far <- lhat(c(0.1, 0.9), c(0.1, 0.9), unit, rmax = 2, nbins = 10)
  expect_identical(format(summary(far)), c(
    "L-hat of 2 points in [0, 1] x [0, 1], t up to 2 in 3 of 10 bins (the rest lie beyond half the diagonal)",
    "no pair closer than rmax = 2; largest |L-hat(t) - t| = 0.6"))
})
