test_that("in_polygon classifies whole vectors of points", {
  # Cases with their expected answers from the boundary rules: the right side
  # of a convex polygon counts as inside, the left side as outside.
  square <- list(x = c(0, 1, 1, 0), y = c(0, 0, 1, 1))
  triangle <- cbind(c(0, 4, 2), c(0, 0, 4))
  u_shape <- data.frame(x = c(0, 3, 3, 2, 2, 1, 1, 0), y = c(0, 0, 3, 3, 1, 1, 3, 3))
  cases <- list(
    list(square, c(0.5, 0.25, 1.5, 0.5, 0, 1), c(0.5, 0.75, 0.5, 1.5, 0.5, 0.5),
         c(TRUE, TRUE, FALSE, FALSE, FALSE, TRUE)),
    list(triangle, c(2, 1, 1, 3, 0.5, 3.5), c(1, 1, 2, 2, 3, 3),
         c(TRUE, TRUE, FALSE, TRUE, FALSE, FALSE)),
    list(u_shape, c(0.5, 2.5, 1.5, 1.5, 0, 1, 3), c(2, 2, 0.5, 2, 2, 2, 2),
         c(TRUE, TRUE, TRUE, FALSE, FALSE, TRUE, TRUE)))
  for (k in cases) expect_identical(in_polygon(k[[2]], k[[3]], poly = k[[1]]), k[[4]])
  expect_identical(in_polygon(cbind(0.5, 0.5), poly = square), TRUE)
  expect_identical(in_polygon(numeric(0), numeric(0), poly = square), logical(0))
})

test_that("in_polygon names the bad argument", {
  square <- cbind(c(0, 1, 1, 0), c(0, 0, 1, 1))
  expect_error(in_polygon(0.5, 0.5, poly = square[1:2, ]), "`poly` must have at least 3")
  expect_error(in_polygon(0.5, 0.5, poly = rbind(square, c(NA, 1))), "`poly` must not contain")
  expect_error(in_polygon(0.5, 0.5, poly = 1:4), "`poly` must be a two-column")
  expect_error(in_polygon(NaN, 0.5, poly = square), "`x` must not contain")
  expect_error(in_polygon(c(0.5, 0.2), 0.5, poly = square), "`y` must have the same length")
})
