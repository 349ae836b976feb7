\name{in_polygon}
\alias{in_polygon}
\title{Points in a Polygon}
\description{
  Tells for every point whether it lies inside a polygon, by the even-odd
  rule, in one compiled loop.
}
\usage{
in_polygon(x, y = NULL, poly, threads = NULL)
}
\arguments{
  \item{x, y}{the points: x and y vectors, a two-column matrix or data
    frame, or a \code{ppp} object; finite coordinates.}
  \item{poly}{the polygon's vertices, at least 3, as a two-column matrix or
    data frame or a list with \code{x} and \code{y}. The last vertex joins
    the first; the vertices may run either way.}
  \item{threads}{the number of threads, 0 for all cores; by default option
    \code{hxpp.threads}, else \code{future::availableCores()}. The answer
    is the same for every number.}
}
\details{
  A point counts as inside when a ray from it towards increasing x crosses
  the boundary an odd number of times, so a region that the boundary encloses
  twice counts as outside. On a convex polygon, points on the right-hand part
  of the boundary count as inside and points on the left-hand part as
  outside.
}
\value{A logical vector, one element per point.}
\examples{
square <- cbind(c(0, 1, 1, 0), c(0, 0, 1, 1))
in_polygon(c(0.5, 1.5, 1), c(0.5, 0.5, 0.5), poly = square)

set.seed(1)
p <- sim_uniform(500, c(0, 4, 0, 4))
triangle <- list(x = c(0, 4, 2), y = c(0, 0, 4))
inside <- in_polygon(p, poly = triangle)
plot(p, col = ifelse(inside, "black", "grey"), asp = 1)
polygon(triangle)
}
\keyword{spatial}
