\name{lhat}
\alias{lhat}
\alias{plot.hxpp_lhat}
\alias{print.hxpp_lhat}
\alias{format.hxpp_lhat}
\alias{summary.hxpp_lhat}
\alias{print.summary.hxpp_lhat}
\alias{format.summary.hxpp_lhat}
\alias{as.fv.hxpp_lhat}
\title{L-hat: the K-Function with Isotropic Edge Correction}
\description{
  Estimates the K-function of a pattern in its rectangle with isotropic edge
  correction and returns it in its square-root form,
  \eqn{\hat L(t) = \sqrt{\hat K(t)/\pi}}{L-hat(t) = sqrt(K-hat(t) / pi)}, at
  the upper ends of equal distance bins.
}
\usage{
lhat(x, y = NULL, rect = NULL, rmax = NULL, nbins = 100, threads = NULL,
     window = NULL)

\method{plot}{hxpp_lhat}(x, main = "L-hat", xlab = "t", ylab = "L-hat(t)", \dots)
\method{print}{hxpp_lhat}(x, \dots)
\method{format}{hxpp_lhat}(x, \dots)
\method{summary}{hxpp_lhat}(object, \dots)
\method{as.fv}{hxpp_lhat}(x)
}
\arguments{
  \item{x}{the pattern: x coordinates (with \code{y}), a two-column matrix or
    data frame, or a \code{ppp} object with a rectangular or polygonal window. For
    \code{plot}, \code{print}, \code{format} and \code{as.fv}, the result of
    \code{lhat}.}
  \item{object}{the result of \code{lhat}.}
  \item{y}{y coordinates when \code{x} holds the x coordinates.}
  \item{rect}{the rectangle \code{c(xl, xu, yl, yu)}, with every point inside
    it; taken from the pattern (its window or its \code{"rect"} attribute)
    when \code{NULL}.}
  \item{window}{a study area of any shape instead of \code{rect} (see
    \link{hxpp-windows}): a \pkg{spatstat} \code{owin}, a list of rings, or a
    pattern's window; taken from the pattern (a \code{ppp} with a polygonal
    window, or the \code{"window"} attribute of the package's patterns) when
    neither \code{rect} nor \code{window} is given.}
  \item{rmax}{the largest distance, a positive number; by default a quarter
    of the shorter side of the rectangle (of a window: of its bounding box;
    as in the command-line tool).}
  \item{nbins}{the number of distance bins of width \code{rmax / nbins}, a
    whole number from 1 to 1e6; 100 by default, as in the command-line tool.}
  \item{threads}{the number of threads of the estimate, 0 for all cores; by
    default option \code{hxpp.threads}, else \code{future::availableCores()}.
    The result is the same, bit for bit, for every number.}
  \item{main, xlab, ylab, \dots}{passed to \code{\link{plot}}.}
}
\details{
  \emph{Against spatstat's Lest.} The pair factor is 2 / n^2 where
  \code{Lest(correction = "isotropic")} has 2 / (n (n - 1)): this L-hat is
  \code{Lest}'s times \code{sqrt((n - 1) / n)} (0.98802 for \code{cells},
  n = 42, at every t with pairs), and a pair exactly at a bin end t counts
  from the next bin on (d < t; \code{Lest}: d <= t). Under the uniform
  model its mean is therefore about \code{sqrt((n - 1) / n) t}, lower at
  small t (see \code{\link{lhat_envelope}}). When \code{nbins / rmax} would
  round the last bin away, \code{rmax} is raised to the smallest double
  that keeps it; attribute \code{rmax} is the one used.


  Bins whose upper end lies beyond half the diagonal of the rectangle are
  dropped, so the result may have fewer than \code{nbins} rows. The constant
  \eqn{\pi}{pi} is the library's 3.14159265.

  For large patterns with a short \code{rmax} the library's grid variant
  computes the same result faster; see the section \dQuote{Large patterns} of
  \link{hxpp-package} (\code{options(hxpp.grid = FALSE)} turns it off).

  When the work is expected to take more than about a minute (estimated from
  the number of points, \code{rmax}, the region and the threads), a message
  says how long and how to make it faster (a smaller \code{rmax}; the grid
  variant's rule); \code{lhat_envelope} does the same for its \code{nsim + 1}
  estimates. The estimate is rough: it tells a minute from an hour.
}
\value{
  A data frame of class \code{"hxpp_lhat"} with columns \code{t} (the bin ends)
  and \code{lhat}, and the attributes \code{dmin} (the smallest pair distance
  below the limit, or \code{rmax} when there is none), \code{maxdev} (the
  largest \eqn{|\hat L(t) - t|}{|L-hat(t) - t|}), \code{rmax}, \code{n} and
  \code{rect}. \code{plot} draws L-hat against t with the line L = t and
  returns \code{x} invisibly. \code{print} writes, and \code{format} and
  the print of \code{summary} give, two lines: the pattern, the distance
  range and bins, the smallest pair distance (or that no pair is closer
  than \code{rmax}) and the largest deviation. With \pkg{spatstat.explore}
  loaded, \code{as.fv} turns the curve into an \code{fv} object with
  columns \code{r}, \code{theo} (L(r) = r of the uniform model) and
  \code{iso} (L-hat), for \code{plot.fv}, \code{with.fv} and the rest of
  spatstat's tools.
}
\seealso{\code{\link{lhat_envelope}}}
\examples{
cells <- hxpp_example("cells")
l <- lhat(cells)
l
head(as.data.frame(l))
attr(l, "dmin")
plot(l)
}
\keyword{spatial}
