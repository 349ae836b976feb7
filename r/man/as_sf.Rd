\name{as_sf}
\alias{as_sf}
\title{Patterns as sf Objects}
\description{
  The points of a pattern as an \pkg{sf} data frame of POINT geometries, in
  the pattern's coordinate reference system (CRS).
}
\usage{
as_sf(x, crs = NULL)
}
\arguments{
  \item{x}{a pattern as the package returns it, a data frame with columns
    \code{x} and \code{y}, or a \code{ppp}.}
  \item{crs}{the CRS, anything \code{sf::st_crs} takes; by default the CRS
    of the window the pattern was simulated in (none for a rectangle).}
}
\details{
  The package takes \pkg{sf} objects wherever it takes points and windows:
  an \code{sf} or \code{sfc} of POINT or MULTIPOINT geometries is a pattern
  (Z dropped), and an \code{sf}, \code{sfc} or \code{sfg} of POLYGON or
  MULTIPOLYGON geometries a window (\code{window =}): the rings of every
  polygon, holes included, those that touch or overlap united first, outer
  rings taken counter-clockwise and holes clockwise, each keeping its first
  vertex (as spatstat keeps them and as the command-line tool reads GIS
  files). A geographic CRS (degrees) is refused: project the data first,
  e.g. \code{sf::st_transform(x, 32633)}. Points and window in different
  CRSs are refused; points without a CRS take the window's. Distances
  (\code{t}, \code{r}, \code{rmax}) are in the unit of the CRS.
}
\value{An \code{sf} data frame with columns \code{x}, \code{y} and the
  POINT geometries.}
\examples{
if (requireNamespace("sf", quietly = TRUE)) {
  plot7 <- sf::st_sfc(sf::st_polygon(list(cbind(c(0, 40, 40, 0, 0),
                                                c(0, 0, 25, 25, 0)))), crs = 32633)
  set.seed(1)
  p <- sim_strauss(80, window = plot7, c = 0.3, r = 2)
  s <- as_sf(p)
  sf::st_crs(s)$epsg
  lhat(s, window = plot7)
}
}
\keyword{spatial}
