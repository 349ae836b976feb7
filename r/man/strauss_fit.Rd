\name{strauss_fit}
\alias{strauss_fit}
\alias{strauss_score}
\alias{print.hxpp_strauss_fit}
\alias{format.hxpp_strauss_fit}
\alias{summary.hxpp_strauss_fit}
\alias{print.summary.hxpp_strauss_fit}
\alias{format.summary.hxpp_strauss_fit}
\title{Strauss Model by Pseudo-Likelihood}
\description{
  The pseudo-likelihood score of the Strauss model with interaction radius
  \code{r} at trial values of its parameter \code{c}, and the fit that solves
  the score for its zero in [0, 1].
}
\usage{
strauss_score(x, y = NULL, rect = NULL, c, r, ng = NULL, target = NULL,
              window = NULL)
strauss_fit(x, y = NULL, rect = NULL, r, ng = NULL, window = NULL)

\method{print}{hxpp_strauss_fit}(x, \dots)
\method{format}{hxpp_strauss_fit}(x, \dots)
\method{summary}{hxpp_strauss_fit}(object, \dots)
}
\arguments{
  \item{window}{a study area of any shape instead of \code{rect} (see
    \link{hxpp-windows}): a \pkg{spatstat} \code{owin}, a list of rings, or a
    pattern's window; taken from the pattern (a \code{ppp} with a polygonal
    window, or the \code{"window"} attribute of the package's patterns) when
    neither \code{rect} nor \code{window} is given.}
  \item{x, y, rect}{the observed pattern and its rectangle, as for
    \code{\link{lhat}}. For \code{print} and \code{format}, the result of
    \code{strauss_fit}.}
  \item{object}{the result of \code{strauss_fit}.}
  \item{c}{trial values of the interaction parameter, numbers
    \eqn{\ge 0}{>= 0}.}
  \item{r}{the interaction radius, positive and below half the shorter side
    of the rectangle.}
  \item{ng}{the number of grid locations along each side, from 2 to 10000;
    by default 100, the grid of every front end (chosen by agreement with
    fine grids and with \pkg{spatstat}'s \code{ppm}, and by time).}
  \item{target}{the value subtracted from the weighted mean; by default the
    mean number of neighbours closer than \code{r} of the points at least
    \code{r} from every side.}
  \item{\dots}{not used.}
}
\details{
  The score is the mean of the neighbour count t over an \code{ng} by
  \code{ng} grid on the rectangle shrunk by \code{r}, each location weighted
  by \eqn{c^t}{c^t}, minus \code{target}. It grows with \code{c}, so it has
  at most one zero in [0, 1], which Brent's method finds to 1e-10 (the
  analysis layer's solver, the same as the command-line tool's
  \code{fit-strauss}). When the score has no sign change, the pattern is
  more clustered than a Strauss model allows (negative at c = 1: the fit
  reports c = 1) or at least as regular as a hard core (not negative at the
  lower end: c = 0, for example when no point has a neighbour closer than
  \code{r}); both are the largest pseudo-likelihood on [0, 1]. When every
  grid location has a neighbour the score at c = 0 is not a number, and the
  lower end moves up to the first of 1e-12, 1e-9, 1e-6 and 1e-3 where it is.

  A pseudo-likelihood estimate is not a maximum likelihood one: it is
  consistent but can be biased for strong inhibition and small patterns.
  Testing the fitted model against the same data
  (\code{\link{lhat_envelope}} with \code{model = "strauss"}) is
  conservative.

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
  \code{score} (at the lower end and at 1), \code{lower} (the lower end of
  the bracket), \code{evaluations} (of the score), \code{note} (how c was
  found), \code{n}, \code{rect} and \code{window}. \code{print} writes, and \code{format}
  gives, the estimate and the note; \code{summary} adds the target, the
  score at the ends and the number of evaluations.
}
\examples{
cells <- hxpp_example("cells")
fit <- strauss_fit(cells, r = 0.1)
fit
summary(fit)
cs <- seq(0, 1, by = 0.05)
plot(cs, strauss_score(cells, c = cs, r = 0.1), type = "l",
     xlab = "c", ylab = "score")
abline(h = 0, v = fit$c, lty = 2)
}
\keyword{spatial}
\keyword{models}
