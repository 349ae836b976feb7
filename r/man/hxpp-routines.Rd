\name{hxpp-routines}
\alias{hxpp-routines}
\title{The Library's Routines for .C}
\description{
  Every routine of the \pkg{hxpp} library for the rectangle is registered
  with R for \code{\link{.C}} under its own name, so code written for the
  library's foreign-routine interface runs unchanged. The window routines
  (\code{hxwin_*}) are not: they are reached through the package's functions
  with a \code{window} argument (\link{hxpp-windows}).
}
\details{
  Every argument is passed by address; counts are integer vectors, reals
  double vectors, except where single precision is marked (pass
  \code{as.single(value)}). \code{.C} returns the list of its arguments as
  the routine left them. Routines that work in the study region need a
  usable region from \code{hxrect} first; without one they stop with the R
  error \dQuote{Not initialized -- need to give a boundary} and leave
  everything, \code{.Random.seed} included, unchanged.
  \tabular{ll}{
    \code{hxrect(bounds)} \tab sets the study region, \code{c(xl, xu, yl, yu)} \cr
    \code{hxkhat_rect(x, y, n, nbins, lhat, dmin, maxdev, rmax)} \tab L-hat \cr
    \code{hxpdata(n, x, y)} \tab uniform pattern \cr
    \code{hximmat(n, x, y, r)} \tab sequential inhibition \cr
    \code{hximpat(n, x, y, c, r, longrun)} \tab Strauss chain from the pattern in \code{x}, \code{y} \cr
    \code{hxclust_(n, x, y, mean, radius, bounds)} \tab cluster pattern; \code{mean} and \code{radius} single \cr
    \code{hxplike(x, y, n, c, r, ng, target, res)} \tab Strauss pseudo-likelihood score \cr
    \code{W_point_in_polygon(xpt, ypt, xpoly, ypoly, npoly, inside)} \tab one point in a polygon \cr
    \code{ranf_()}, \code{ipoiss_(mean)} \tab advance the built-in generator (\code{mean} single) \cr
  }
  The grid variants \code{hxkhat_rect_grid}, \code{hximmat_grid},
  \code{hximpat_grid} and \code{hxplike_grid} take the arguments of the
  plain routine followed by a workspace \code{iwork, liwork, dwork, ldwork}
  (an integer vector, its length, a double vector, its length) and give the
  same results; \code{hxkhat_grid_work(n, liwork, ldwork)} sets the sizes
  that \code{hxkhat_rect_grid} needs for \code{n} points,
  \code{hxgrid_work(n, liwork, ldwork)} those of the other three. See
  \link{hxpp-package} for when the package's functions use them.
  \code{.C} discards function results, so the variates of \code{ranf_} and
  \code{ipoiss_} are reached through \code{\link{ranf}} and
  \code{\link{ipoiss}}; the generator state \code{ppseeds_}, a data object,
  through \code{\link{ppseeds}}. These use the package's own registered
  entries \code{hxpp_ranf(n, u)}, \code{hxpp_ipoiss(n, mean, k)} and
  \code{hxpp_ppseeds(value, set)}. The package's functions themselves reach
  the library through the analysis layer's \code{.Call} entries (named
  \code{hxpp_*}, internal).

  The functions of the package check their arguments; these entries do not,
  beyond the types that R checks.
}
\examples{
.C("hxrect", c(0, 1, 0, 1), PACKAGE = "hxpp")
set.seed(1)
out <- .C("hxpdata", 5L, x = double(5), y = double(5), PACKAGE = "hxpp")
out$x

ppseeds(1274)
.C("hxclust_", 10L, x = double(10), y = double(10), as.single(3),
   as.single(0.1), c(0, 1, 0, 1), PACKAGE = "hxpp")$x

res <- tryCatch(.C("hxrect", c(0, 0, 0, 1), PACKAGE = "hxpp"),
                error = conditionMessage)
res
}
\keyword{programming}
