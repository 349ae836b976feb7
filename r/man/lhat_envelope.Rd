\name{lhat_envelope}
\alias{lhat_envelope}
\alias{plot.hxpp_envelope}
\title{Monte Carlo Envelopes of L-hat}
\description{
  Simulates \code{nsim} patterns of the observed size in the observed
  rectangle under a model and returns the observed L-hat with the pointwise
  smallest and largest simulated values.
}
\usage{
lhat_envelope(x, y = NULL, rect = NULL, rmax, nbins = 100, nsim = 99,
              model = c("uniform", "inhibition", "strauss", "cluster"),
              r = NULL, c = NULL, longrun = FALSE, mean = NULL,
              radius = NULL, cores = 1)

\method{plot}{hxpp_envelope}(x, main = NULL, xlab = "t", ylab = "L-hat(t)", \dots)
}
\arguments{
  \item{x, y, rect}{the observed pattern and its rectangle, as for
    \code{\link{lhat}}. For \code{plot}, the result of \code{lhat_envelope}.}
  \item{rmax, nbins}{the distance limit and the number of bins, as for
    \code{\link{lhat}}.}
  \item{nsim}{the number of simulations, from 1 to 1e6.}
  \item{model}{the model simulated: uniform points, sequential inhibition
    (needs \code{r}), the Strauss process (needs \code{c} and \code{r}; uses
    \code{longrun}) or the Poisson cluster process (needs \code{mean} and
    \code{radius}). See \code{\link{sim_uniform}} for the parameters.}
  \item{r, c, longrun, mean, radius}{the model's parameters.}
  \item{cores}{the number of processes that run the simulations, through
    \pkg{parallel} (forked processes, or a socket cluster on Windows).}
  \item{main, xlab, ylab, \dots}{passed to \code{\link{plot}}.}
}
\details{
  The call draws one seed per simulation from R's stream. Each simulation
  starts R's stream from its seed (for the cluster model, the library's
  generator state, see \code{\link{ppseeds}}), so \code{set.seed} makes the
  envelope reproducible and the result does not depend on \code{cores}.
  Afterwards R's stream continues from just after the drawn seeds, and the
  generator state of the library is restored.

  Large patterns use the library's grid variants, with the same result;
  see the section \dQuote{Large patterns} of \link{hxpp-package}.
}
\value{
  A data frame of class \code{"hxpp_envelope"} with columns \code{t},
  \code{lhat} (the observed L-hat), \code{lo} and \code{hi} (the envelope),
  and the attributes \code{model}, \code{nsim}, \code{maxdev} (observed),
  \code{sim_maxdev} (one per simulation), \code{p_value} (the Monte Carlo
  p-value of the observed largest deviation from L = t,
  \code{(1 + #(sim_maxdev >= maxdev)) / (nsim + 1)}), \code{rmax}, \code{n}
  and \code{rect}. \code{plot} draws the band, the observed L-hat and the line
  L = t and returns \code{x} invisibly.
}
\examples{
pines <- hxpp_example("japanesepines")
set.seed(42)
env <- lhat_envelope(pines, rmax = 0.25, nsim = 19)
attr(env, "p_value")
plot(env)

cells <- hxpp_example("cells")
set.seed(1)
plot(lhat_envelope(cells, rmax = 0.25, nsim = 19, model = "inhibition", r = 0.08))
}
\keyword{spatial}
