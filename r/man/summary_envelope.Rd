\name{summary_envelope}
\alias{summary_envelope}
\alias{plot.hxpp_summary_envelope}
\alias{print.hxpp_summary_envelope}
\alias{format.hxpp_summary_envelope}
\alias{summary.hxpp_summary_envelope}
\alias{print.summary.hxpp_summary_envelope}
\alias{format.summary.hxpp_summary_envelope}
\title{Envelope Tests of One or Several Summary Functions, Combined}
\description{
  Tests a pattern against simulations of a model with one or several of the
  summary functions L, G, F, J and g, all from the same simulated patterns;
  with two or more, the combined test of Mrkvicka, Myllymaki and Hahn (2017)
  gives the verdict.
}
\usage{
summary_envelope(x, y = NULL, rect = NULL, functions = c("L", "G", "F"),
                 rmax = NULL, nbins = 100, nsim = 99,
                 model = c("uniform", "inhibition", "strauss", "cluster"),
                 r = NULL, c = NULL, longrun = TRUE, mean = NULL, radius = NULL,
                 test = c("erl", "mad", "dclf"),
                 alternative = c("two.sided", "less", "greater"), alpha = 0.05,
                 rmin = 0, eps = NULL, dimxy = NULL, bandwidth = NULL,
                 stoyan = 0.15, cores = NULL, window = NULL)

\method{plot}{hxpp_summary_envelope}(x, \dots)
\method{print}{hxpp_summary_envelope}(x, \dots)
\method{format}{hxpp_summary_envelope}(x, \dots)
\method{summary}{hxpp_summary_envelope}(object, \dots)
}
\arguments{
  \item{x, y, rect, window, rmax, nbins, nsim, model, r, c, longrun, mean,
    radius, test, alternative, alpha, rmin, cores}{as for
    \code{\link{lhat_envelope}}; for the methods, the result.}
  \item{object}{the result of \code{summary_envelope}.}
  \item{functions}{the summary functions to test, a subset of
    \code{c("L", "G", "F", "J", "g")}.}
  \item{eps, dimxy, bandwidth, stoyan}{as for \code{\link{fest}} and
    \code{\link{pcfest}}.}
  \item{\dots}{passed to \code{\link{plot}}.}
}
\details{
  Simulation \eqn{k} draws its pattern from its seed, and every requested
  function is estimated on it; the seeds come from R's stream, so
  \code{set.seed(S)} gives the same numbers as the command-line tool's
  \code{hxpp envelope --seed S} and Python's \code{hxpp.summary_envelope(seed = S)}.
  The curves run in chunks under the user's \code{future::plan()}.

  Each function is tested alone with ERL, MAD and DCLF (MAD and DCLF measure
  from the mean of the simulations, except for L against the uniform model)
  over its bins with finite values. With several functions, step 1 takes
  each function's ERL measure of every pattern, step 2 ranks the vectors of
  measures by ERL again; its p-value is the combined p. The combined
  envelopes (\code{lo_combined}, \code{hi_combined}) are the ranges of each
  function's curves over the patterns the combined test keeps, and the
  observed curves leave some envelope exactly when the combined p is at
  most \code{alpha}. A level check under the uniform model (500 patterns,
  19 simulations each) is part of the package's tests.
}
\value{
  An object of class \code{"hxpp_summary_envelope"}: a list of
  \code{curves} (a data frame per function: \code{t}, \code{value},
  \code{theo}, the function's own global envelope \code{lo}, \code{hi}, its
  pointwise band, \code{outside}, and with several functions the combined
  envelope), \code{tests} (p-values per function), \code{p_combined} and
  \code{verdict}.
}
\references{
  Mrkvicka, T., Myllymaki, M. and Hahn, U. (2017). Multiple Monte Carlo
  testing, with applications in spatial point processes. \emph{Statistics and
  Computing} 27, 1239--1255.

  Myllymaki, M., Mrkvicka, T., Grabarnik, P., Seijo, H. and Hahn, U. (2017).
  Global envelope tests for spatial processes. \emph{Journal of the Royal
  Statistical Society B} 79, 381--404.
}
\seealso{\code{\link{gest}}, \code{\link{lhat_envelope}}}
\examples{
set.seed(1)
e <- summary_envelope(hxpp_example("cells"), functions = c("L", "G"), nsim = 39,
                      nbins = 20, cores = 1)
e
}
