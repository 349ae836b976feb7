\name{summary_functions}
\alias{gest}
\alias{fest}
\alias{jest}
\alias{pcfest}
\alias{plot.hxpp_fun}
\alias{print.hxpp_fun}
\alias{format.hxpp_fun}
\alias{summary.hxpp_fun}
\alias{print.summary.hxpp_fun}
\alias{format.summary.hxpp_fun}
\alias{as.fv.hxpp_fun}
\title{Summary Functions G, F, J and the Pair Correlation g}
\description{
  The nearest-neighbour distance distribution \eqn{G}, the empty-space
  function \eqn{F}, \eqn{J = (1 - G)/(1 - F)} and the pair correlation
  function \eqn{g} of a pattern in its rectangle or window, at the same bin
  ends as \code{\link{lhat}}.
}
\usage{
gest(x, y = NULL, rect = NULL, rmax = NULL, nbins = 100, threads = NULL,
     window = NULL)
fest(x, y = NULL, rect = NULL, rmax = NULL, nbins = 100, eps = NULL, dimxy = NULL,
     threads = NULL, window = NULL)
jest(x, y = NULL, rect = NULL, rmax = NULL, nbins = 100, eps = NULL, dimxy = NULL,
     threads = NULL, window = NULL)
pcfest(x, y = NULL, rect = NULL, rmax = NULL, nbins = 100, bandwidth = NULL,
       stoyan = 0.15, threads = NULL, window = NULL)

\method{plot}{hxpp_fun}(x, main = NULL, xlab = NULL, ylab = NULL, \dots)
\method{print}{hxpp_fun}(x, \dots)
\method{format}{hxpp_fun}(x, \dots)
\method{summary}{hxpp_fun}(object, \dots)
\method{as.fv}{hxpp_fun}(x)
}
\arguments{
  \item{x}{the pattern, as for \code{\link{lhat}}; for the methods, the
    result of one of these functions.}
  \item{object}{the result of one of these functions.}
  \item{y, rect, window, rmax, nbins, threads}{as for \code{\link{lhat}}.}
  \item{eps}{the spacing of \eqn{F}'s raster of test points; by default the
    longer side of the bounding box has 128 pixels.}
  \item{dimxy}{\eqn{F}'s raster as \code{c(nx, ny)} pixels instead of
    \code{eps} (\pkg{spatstat}'s \code{dimyx = c(ny, nx)}).}
  \item{bandwidth}{the half-width \eqn{h} of the Epanechnikov kernel of
    \eqn{g}; by default Stoyan's rule \eqn{h = c/\sqrt{\lambda}}{h = c / sqrt(lambda)},
    \eqn{\lambda = n / area}{lambda = n / area}.}
  \item{stoyan}{the coefficient \eqn{c} of Stoyan's rule, 0.15 by default.}
  \item{main, xlab, ylab, \dots}{passed to \code{\link{plot}}; \code{xlab}
    is by default \code{"t"} with the pattern's unit of length.}
}
\details{
  \code{gest} gives the reduced-sample (border, \code{rs}), Kaplan-Meier
  (\code{km}, Baddeley and Gill 1997) and Hanisch (\code{han}, Hanisch 1984)
  estimators from each point's nearest-neighbour distance and its distance
  to the boundary, in the histogram form of \pkg{spatstat}'s \code{Gest},
  whose numbers they reproduce on the same bin ends (with \code{r = c(0, t)}
  extended past the largest disc in the window). In a window, the Hanisch
  estimator's eroded areas come from \eqn{F}'s raster.

  \code{fest} gives \code{rs} and \code{km} from the exact distances of the
  raster's pixel centres inside the study area to the nearest point and to
  the boundary. Its test points are those of \pkg{spatstat}'s
  \code{as.mask(W, dimyx = c(ny, nx))}; \code{Fest} measures the first
  distance with a pixel distance transform (error up to half a pixel), so it
  differs from \code{fest} by that much.

  \code{jest} is \eqn{(1 - G_{km})/(1 - F_{km})}{(1 - G_km) / (1 - F_km)},
  \code{NA} where \eqn{F_{km} = 1}{F_km = 1}. \code{pcfest} gives
  \eqn{g(t) = |W| / (n(n-1)) \sum_{i \ne j} k_h(t - d_{ij}) w_{ij} / (2\pi t)}{g(t) = area / (n (n - 1)) sum k_h(t - d_ij) w_ij / (2 pi t)}
  with the isotropic weights \eqn{w_{ij}}{w_ij} of \code{lhat} (in full
  precision \eqn{\pi}{pi}) and the Epanechnikov kernel; \pkg{spatstat}'s
  \code{pcf} with the same kernel (its \code{bw} is \eqn{h/\sqrt 5}{h / sqrt(5)})
  evaluates the same sum through a binned density estimate and differs from
  it by about 0.1 to 1 percent. The column \code{theo} is the function under
  the uniform (Poisson) model of the same intensity. The results are the
  same, bit for bit, for every number of threads.
}
\value{
  A data frame of class \code{"hxpp_fun"} with column \code{t} and the
  estimates (\code{rs}, \code{km}, \code{han} for \eqn{G}; \code{rs},
  \code{km} for \eqn{F}; \code{km} for \eqn{J}; \code{iso} for \eqn{g}) and
  \code{theo}.
}
\references{
  Baddeley, A. J. and Gill, R. D. (1997). Kaplan-Meier estimators of distance
  distributions for spatial point processes. \emph{Annals of Statistics} 25, 263--292.

  Hanisch, K.-H. (1984). Some remarks on estimators of the distribution
  function of nearest neighbour distance in stationary spatial point
  processes. \emph{Statistics} 15, 409--412.

  Stoyan, D. and Stoyan, H. (1994). \emph{Fractals, Random Shapes and Point
  Fields}. Wiley.
}
\seealso{\code{\link{summary_envelope}}, \code{\link{lhat}}}
\examples{
p <- hxpp_example("cells")
G <- gest(p)
summary(G)
plot(fest(p, dimxy = c(64, 64)))
}
