# sf objects: points and regions give the numbers of the ppp route, the CRS
# rules, patterns back as sf with as_sf(), and the refusals.
skip_if_not_installed("sf")
skip_if_not_installed("spatstat.geom")

utm33 <- 32633
# Outer ring counter-clockwise, the hole clockwise: as spatstat keeps them
# and as sf regions are read, so both routes see the same vertices.
outer <- cbind(c(0, 1, 1, 0, 0), c(0, 0, 1, 1, 0))
pond <- cbind(c(0.3, 0.3, 0.6, 0.6, 0.3), c(0.4, 0.7, 0.7, 0.4, 0.4))
right <- cbind(c(2, 3, 3, 2, 2), c(0, 0, 1, 1, 0))
ring <- function(m) list(x = m[-nrow(m), 1], y = m[-nrow(m), 2])

sf_points <- function(p, crs = utm33) sf::st_as_sf(data.frame(x = p$x, y = p$y),
                                                  coords = c("x", "y"), crs = crs)

test_that("an sf pattern and window give the ppp route's numbers", {
  cases <- list(
    holed = list(sf = sf::st_sfc(sf::st_polygon(list(outer, pond)), crs = utm33),
                 owin = spatstat.geom::owin(poly = list(ring(outer), ring(pond)))),
    parts = list(sf = sf::st_sf(id = 1:2, geometry = sf::st_sfc(sf::st_polygon(list(outer)),
                                                                  sf::st_polygon(list(right)),
                                                                  crs = utm33)),
                 owin = spatstat.geom::owin(poly = list(ring(outer), ring(right)))))
  for (name in names(cases)) {
    w <- cases[[name]]
    set.seed(3)
    p <- sim_strauss(50, window = w$owin, c = 0.5, r = 0.05)
    set.seed(3)
    q <- sim_strauss(50, window = w$sf, c = 0.5, r = 0.05)
    expect_identical(c(q$x, q$y), c(p$x, p$y), info = name)
    pts <- sf_points(p)
    expect_identical(lhat(pts, window = w$sf)$lhat, lhat(p)$lhat, info = name)
    set.seed(9)
    a <- lhat_envelope(p, nsim = 19)
    set.seed(9)
    b <- lhat_envelope(pts, window = w$sf, nsim = 19)
    expect_identical(b$curves, a$curves, info = name)
    expect_identical(strauss_fit(pts, window = w$sf, r = 0.05, ng = 20)$c,
                     strauss_fit(p, r = 0.05, ng = 20)$c, info = name)
  }
  # sf points in a rectangle, and MULTIPOINT and Z
  cells <- hxpp_example("cells")
  expect_identical(structure(lhat(sf_points(cells), rect = unit), units = NULL), lhat(cells, rect = unit))
  multi <- sf::st_sfc(sf::st_multipoint(cbind(cells$x, cells$y, 7)), crs = utm33)
  expect_identical(lhat(multi, rect = unit)$lhat, lhat(cells, rect = unit)$lhat)
})

test_that("as_sf() returns patterns in the window's CRS", {
  w <- sf::st_sfc(sf::st_polygon(list(outer, pond)), crs = utm33)
  set.seed(2)
  p <- sim_uniform(30, window = w)
  s <- as_sf(p)
  expect_s3_class(s, "sf")
  expect_equal(sf::st_crs(s), sf::st_crs(utm33))
  expect_identical(unname(sf::st_coordinates(s)[, "X"]), p$x)
  expect_identical(lhat(s, window = w), lhat(p))
  # distances in the CRS's unit, named as a ppp's unitname is
  expect_identical(attr(lhat(s, window = w), "units")$plural, "metres")
  expect_identical(hxpp:::axis_label("t", lhat(p$x, p$y, window = w)), "t (metres)")
  # points without a CRS take the window's; a pattern in a rectangle has none
  expect_identical(lhat(p$x, p$y, window = w)$lhat, lhat(p)$lhat)
  expect_true(is.na(sf::st_crs(as_sf(sim_uniform(5)))))
  expect_equal(sf::st_crs(as_sf(sim_uniform(5), crs = utm33)), sf::st_crs(utm33))
  # touching regions are united
  inner <- cbind(c(0.2, 0.8, 0.8, 0.2, 0.2), c(0.2, 0.2, 0.8, 0.8, 0.2))
  tiles <- sf::st_sfc(sf::st_polygon(list(outer)), sf::st_polygon(list(cbind(outer[, 1] + 1, outer[, 2]))),
                      sf::st_polygon(list(inner)))
  united <- hxpp:::as_window(tiles)
  expect_equal(c(united$area, length(united$len)), c(2, 1))
})

test_that("the CRS rules and bad geometries are refused", {
  cells <- hxpp_example("cells")
  square <- sf::st_sfc(sf::st_polygon(list(outer)), crs = utm33)
  expect_error(lhat(sf_points(cells, 32632), window = square),
               "EPSG:32632 .*`window` in EPSG:32633 .*st_transform")
  expect_error(lhat(sf_points(cells, 4326), rect = unit),
               "EPSG:4326 \\(WGS 84\\), a geographic CRS \\(degrees\\).*project it first")
  expect_error(sim_uniform(5, window = sf::st_set_crs(square, NA) |> sf::st_set_crs(4326)),
               "geographic")
  expect_error(lhat(sf::st_sfc(sf::st_linestring(outer)), rect = unit),
               "LINESTRING \\(entry 1\\), not a POINT")
  expect_error(sim_uniform(5, window = sf::st_sfc(sf::st_linestring(outer))),
               "not a POLYGON or MULTIPOLYGON")
  expect_error(lhat(sf::st_sfc(sf::st_point(c(0.1, 0.2)), sf::st_point()), rect = unit),
               "empty geometry \\(entry 2\\)")
})
