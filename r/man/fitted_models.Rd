\name{fitted_models}
\alias{fitted_models}
\alias{cluster_fit}
\alias{fit_bootstrap}
\alias{fit_test}
\alias{print.hxpp_cluster_fit}
\alias{format.hxpp_cluster_fit}
\alias{plot.hxpp_cluster_fit}
\alias{print.hxpp_bootstrap}
\alias{format.hxpp_bootstrap}
\alias{print.hxpp_fit_test}
\alias{format.hxpp_fit_test}
\alias{plot.hxpp_fit_test}
\alias{summary.hxpp_cluster_fit}
\alias{summary.hxpp_bootstrap}
\alias{summary.hxpp_fit_test}
\title{Fitted Models: Cluster Fit, Parametric Bootstrap, Two-Stage Test}
\description{
  \code{cluster_fit} fits the cluster model's mean number of parents and
  radius by minimum contrast on the K-function. \code{fit_bootstrap} gives
  bootstrap standard errors and percentile intervals of a fit (the Strauss
  \code{c} of \code{\link{strauss_fit}}, or the cluster mean and radius).
  \code{fit_test} tests a fitted model by the two-stage Monte Carlo test,
  whose p-value holds its level although the model was fitted to the same
  data.
}
\usage{
cluster_fit(x, y = NULL, rect = NULL, rmin = 0, rmax = NULL, nbins = 100,
            q = 0.25, p = 2, threads = NULL, window = NULL)
fit_bootstrap(fit, nsim = 199, level = 0.95, longrun = TRUE, cores = NULL)
fit_test(fit, nsim = 99, nsim2 = nsim, rmax = NULL, nbins = 100,
         test = c("erl", "mad", "dclf"),
         alternative = c("two.sided", "less", "greater"), alpha = 0.05,
         rmin = 0, deviation = NULL, longrun = TRUE, cores = NULL)

\method{print}{hxpp_cluster_fit}(x, \dots)
\method{plot}{hxpp_cluster_fit}(x, main = "Cluster model fitted by minimum contrast",
     xlab = "t", ylab = "K(t)", \dots)
\method{print}{hxpp_bootstrap}(x, \dots)
\method{print}{hxpp_fit_test}(x, \dots)
\method{plot}{hxpp_fit_test}(x, main = NULL, xlab = "t", ylab = "L-hat(t)", \dots)
\method{summary}{hxpp_cluster_fit}(object, \dots)
\method{summary}{hxpp_bootstrap}(object, \dots)
\method{summary}{hxpp_fit_test}(object, \dots)
}
\arguments{
  \item{x, y, rect, window}{the observed pattern and its rectangle or
    window, as for \code{\link{lhat}}. For the methods, a result.}
  \item{rmin, rmax, nbins}{for \code{cluster_fit}, the range of the contrast
    and the bins of K-hat (\code{rmax} a quarter of the shorter side by
    default); for \code{fit_test}, the tested range and the bins of the
    test's L-hat, as for \code{\link{lhat_envelope}}.}
  \item{q, p}{the powers of the contrast.}
  \item{threads}{threads of the K-hat estimate.}
  \item{fit}{the result of \code{\link{strauss_fit}} or \code{cluster_fit}.}
  \item{nsim}{\code{fit_bootstrap}: the replicates B (at least 2).
    \code{fit_test}: the simulations of each envelope.}
  \item{nsim2}{the second-stage patterns simulated from the fit and
    refitted.}
  \item{level}{the level of the percentile intervals.}
  \item{longrun}{Strauss: 40 n replacement steps per simulation (FALSE: 4 n).}
  \item{test, alternative, alpha, deviation}{as for \code{\link{lhat_envelope}}.}
  \item{cores}{threads per chunk, as for \code{\link{lhat_envelope}}.}
  \item{object}{a result, for \code{summary}.}
  \item{main, xlab, ylab, \dots}{passed to \code{plot}. The two-stage
    test's default title is followed by a line naming the fitted model and
    its values; its L-hat is drawn as steps, constant within each bin.}
}
\details{
  \code{cluster_fit} chooses (mean, radius) to minimise the integral over
  [\code{rmin}, \code{rmax}] of \eqn{|\hat K(t)^q - K(t)^q|^p}{|K-hat(t)^q -
  K(t)^q|^p} (Diggle 2003), K the K-function of the Matern cluster process
  with parent intensity mean / area and disc radius \code{radius}; the search
  is a grid over the bounds (mean 0.05 to min(80, n), radius rmax / 1000 to
  the shorter side) refined by Nelder-Mead, deterministic. The library's
  cluster model (\code{\link{sim_cluster}}) counts its parents among its n
  points and redraws offspring outside the region, which the Matern
  K-function does not describe: the estimates are biased for it, the mean
  by up to about +30\% for weak clustering (the package's documentation of
  fitted models lists the measured bias).

  \code{fit_bootstrap} simulates \code{nsim} patterns from the fitted model
  (same n, same rectangle or window), refits each and reports the standard
  deviation of the estimates (SE), their mean and bias, and the percentile
  interval. Replicate k uses the k-th seed drawn from R's stream, so
  \code{set.seed} makes the result reproducible; it does not depend on the
  threads or the \pkg{future} plan, and equals the command-line tool's
  \code{--bootstrap} and Python's \code{bootstrap} for the same seed.

  \code{fit_test} is the two-stage test (Dao and Genton 2014; Baddeley et
  al. 2017): the data's p-value against \code{nsim} simulations of its fit
  is compared with the p-values of \code{nsim2} patterns of the fit, each
  refitted and tested against \code{nsim} simulations of its own fit;
  adjusted p = (1 + #{p_j <= p}) / (nsim2 + 1). The global envelope is the
  first-stage envelope at the level alpha* that makes L-hat leave it exactly
  when the adjusted p is at most \code{alpha}. A plain
  \code{\link{lhat_envelope}} of a fitted model rejects far too rarely; this
  test holds its level (measured: 0.037 and 0.047 at 0.05 for a Strauss and
  a cluster model).
}
\value{
  \code{cluster_fit}: a list of class \code{hxpp_cluster_fit} with
  \code{mean}, \code{radius}, \code{kappa}, \code{contrast}, the bins
  \code{t} with \code{khat} and the fitted \code{kfit}, \code{at_bound} and
  \code{note}.
  \code{fit_bootstrap}: a list of class \code{hxpp_bootstrap} with the data
  frame \code{parameters} (parameter, estimate, se, lower, upper, mean,
  bias) and the matrix \code{estimates} (a row a replicate).
  \code{fit_test}: a data frame of class \code{hxpp_fit_test} (t, lhat,
  centre, lo, hi, outside: the adjusted envelope) with attributes
  \code{p_value} (adjusted), \code{p_first}, \code{alpha_adjusted},
  \code{second_p} and \code{verdict}.
  The \code{summary} methods return the estimates (a data frame), the
  bootstrap table \code{parameters}, or a list of the test's p-values,
  alpha*, verdict and the smallest, mean and largest second-stage p-value.
}
\references{
  Diggle, P. J. (2003) \emph{Statistical Analysis of Spatial Point
  Patterns}, 2nd ed. Arnold.

  Dao, N. A. and Genton, M. G. (2014) A Monte Carlo adjusted goodness-of-fit
  test for parametric models describing spatial point patterns.
  \emph{Journal of Computational and Graphical Statistics} 23, 497--517.

  Baddeley, A., Hardegen, A., Lawrence, T., Milne, R. K., Nair, G. and
  Rakshit, S. (2017) On two-stage Monte Carlo tests of composite hypotheses.
  \emph{Computational Statistics and Data Analysis} 114, 75--87.
}
\examples{
f <- cluster_fit(hxpp_example("redwood"))
f
set.seed(1)
fit_bootstrap(f, nsim = 19)
}
