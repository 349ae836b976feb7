\name{hxpp_pattern}
\alias{hxpp_pattern}
\alias{print.hxpp_pattern}
\alias{format.hxpp_pattern}
\alias{summary.hxpp_pattern}
\alias{print.summary.hxpp_pattern}
\alias{format.summary.hxpp_pattern}
\alias{plot.hxpp_pattern}
\alias{[.hxpp_pattern}
\alias{as.ppp.hxpp_pattern}
\title{Point Patterns Returned by the Package}
\description{
  The simulators and \code{\link{hxpp_example}} return a pattern as a data
  frame of class \code{"hxpp_pattern"}: columns \code{x} and \code{y} and the
  attribute \code{"rect"}, the rectangle \code{c(xl, xu, yl, yu)}, which the
  package's functions take when no \code{rect} is given. A pattern simulated
  in a window of any shape also carries the attribute \code{"window"} (see
  \link{hxpp-windows}), and \code{"rect"} is then the window's bounding box.
}
\usage{
\method{print}{hxpp_pattern}(x, n = 6L, \dots)
\method{format}{hxpp_pattern}(x, \dots)
\method{summary}{hxpp_pattern}(object, \dots)
\method{plot}{hxpp_pattern}(x, main = NULL, xlab = "x", ylab = "y", asp = 1, \dots)
\method{as.ppp}{hxpp_pattern}(X, \dots, fatal = TRUE)
}
\arguments{
  \item{x, object, X}{a pattern.}
  \item{n}{the number of points that \code{print} lists.}
  \item{main, xlab, ylab, asp}{passed to \code{\link{plot}}; the rectangle is
    drawn as well, or the outline of the window (every ring).}
  \item{fatal}{part of the generic \code{as.ppp}; not used.}
  \item{\dots}{passed to \code{print} of the listed rows or to
    \code{plot}; otherwise not used.}
}
\details{
  \code{print} writes one line naming the number of points and the
  rectangle (or the window's rings and area), and lists the first \code{n}
  points. Selecting rows keeps the rectangle and window. \code{as.ppp}, registered when \pkg{spatstat.geom} is loaded,
  gives the \code{ppp} object with the pattern's rectangle as its window
  (or its window as a polygonal \code{owin}, outer rings anticlockwise and
  holes clockwise as \pkg{spatstat} wants them);
  a pattern given as a \code{ppp} is taken by every function of the package.
}
\value{
  \code{format} and the print of \code{summary} give one line (the summary
  adds the intensity, points per unit area); \code{as.ppp} a \code{ppp}
  object; \code{print} and \code{plot} return \code{x} invisibly.
}
\examples{
cells <- hxpp_example("cells")
cells
summary(cells)
plot(cells)
if (requireNamespace("spatstat.geom", quietly = TRUE)) {
  spatstat.geom::as.ppp(cells)
}
}
\keyword{spatial}
