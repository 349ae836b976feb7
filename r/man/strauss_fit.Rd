\name{strauss_fit}
\alias{strauss_fit}
\alias{strauss_score}
\alias{print.hxpp_strauss_fit}
\title{Strauss Model by Pseudo-Likelihood}
\description{
  The pseudo-likelihood score of the Strauss model with interaction radius
  \code{r} at trial values of its parameter \code{c}, and the fit that solves
  the score for its zero in [0, 1].
}
\usage{
strauss_score(x, y = NULL, rect = NULL, c, r, ng = 20, target = NULL)
strauss_fit(x, y = NULL, rect = NULL, r, ng = 20)

\method{print}{hxpp_strauss_fit}(x, \dots)
}
\arguments{
  \item{x, y, rect}{the observed pattern and its rectangle, as for
    \code{\link{lhat}}. For \code{print}, the result of \code{strauss_fit}.}
  \item{c}{trial values of the interaction parameter, numbers
    \eqn{\ge 0}{>= 0}.}
  \item{r}{the interaction radius, positive and below half the shorter side
    of the rectangle.}
  \item{ng}{the number of grid locations along each side, from 2 to 10000.}
  \item{target}{the value subtracted from the weighted mean; by default the
    mean number of neighbours closer than \code{r} of the points at least
    \code{r} from every side.}
  \item{\dots}{not used.}
}
\details{
  The score is the mean of the neighbour count t over an \code{ng} by
  \code{ng} grid on the rectangle shrunk by \code{r}, each location weighted
  by \eqn{c^t}{c^t}, minus \code{target}. It grows with \code{c}, so it has
  at most one sign change in [0, 1]. When it has none, the pattern is more
  clustered than a Strauss model allows (the score is negative at c = 1) and
  the fit reports c = 1, or more regular than a hard core (positive at
  c = 0) and the fit reports c = 0. When no grid location is free of
  neighbours the score at c = 0 is not a number, and the fit starts from
  c = 1e-9 instead.

  Large patterns with a short \code{r} and a fine grid use the library's
  grid variant of the score, with the same values; see the section
  \dQuote{Large patterns} of \link{hxpp-package}
  (\code{options(hxpp.grid = FALSE)} turns it off).
}
\value{
  \code{strauss_score} returns the score for each \code{c}.
  \code{strauss_fit} returns a list of class \code{"hxpp_strauss_fit"}:
  \code{c} (the estimate), \code{r}, \code{ng}, \code{target},
  \code{sign_change} (whether the score changes sign in [0, 1]),
  \code{score} (at the lower end and at 1), \code{lower} (the lower end,
  0 or 1e-9) and \code{n}.
}
\examples{
cells <- hxpp_example("cells")
fit <- strauss_fit(cells, r = 0.1)
fit
cs <- seq(0, 1, by = 0.05)
plot(cs, strauss_score(cells, c = cs, r = 0.1), type = "l",
     xlab = "c", ylab = "score")
abline(h = 0, v = fit$c, lty = 2)
}
\keyword{spatial}
\keyword{models}
