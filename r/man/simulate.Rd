\name{sim_uniform}
\alias{sim_uniform}
\alias{sim_inhibition}
\alias{sim_strauss}
\alias{sim_cluster}
\title{Simulate Point Patterns in a Rectangle or a Window}
\description{
  Uniform points, simple sequential inhibition, the Strauss process by
  repeated single-point replacement, and a Poisson cluster process.
}
\usage{
sim_uniform(n, rect = c(0, 1, 0, 1), window = NULL)
sim_inhibition(n, rect = c(0, 1, 0, 1), r, window = NULL)
sim_strauss(n, rect = c(0, 1, 0, 1), c, r, start = NULL, longrun = TRUE,
            window = NULL)
sim_cluster(n, rect = c(0, 1, 0, 1), mean, radius, window = NULL)
}
\arguments{
  \item{n}{the number of points, a whole number \eqn{\ge 0}{>= 0}. For
    \code{sim_strauss} it may be left out when \code{start} is given.}
  \item{rect}{the rectangle \code{c(xl, xu, yl, yu)}, by default the unit
    square, or a \pkg{spatstat} \code{ppp} or \code{owin} object with a
    rectangular window (a polygonal one is taken as \code{window}). For
    \code{sim_strauss} with a \code{start} pattern, taken from it when not
    given.}
  \item{window}{a study area of any shape instead of \code{rect} (see
    \link{hxpp-windows}): a \pkg{spatstat} \code{owin} or \code{ppp} (the result
    is then a \code{ppp} in that window), or a list of rings (the result is a
    pattern carrying the window). A \code{start} pattern must lie in a
    rectangle.}
  \item{r}{the inhibition distance (\code{sim_inhibition}) or the interaction
    radius (\code{sim_strauss}), a number \eqn{\ge 0}{>= 0}.}
  \item{c}{the Strauss interaction parameter in [0, 1]: 0 is a hard core at
    distance \code{r}, 1 no interaction.}
  \item{start}{the starting pattern of the Strauss chain, as for
    \code{\link{lhat}}; a uniform pattern when \code{NULL}.}
  \item{longrun}{\code{TRUE} (the default, as in the command-line tool) for
    40 n replacement steps, \code{FALSE} for 4 n.}
  \item{mean}{the mean of the Poisson number of parents, in (0, 80].}
  \item{radius}{the cluster radius, a number \eqn{\ge 0}{>= 0}.}
}
\details{
  \code{sim_uniform}, \code{sim_inhibition} and \code{sim_strauss} draw from
  R's random number stream, so \code{\link{set.seed}} reproduces them.
  \code{sim_inhibition} places the points one after another, drawing a
  candidate afresh while it lies closer than \code{r} to an earlier point.
  \code{sim_strauss} runs a Markov chain that removes a random point and adds
  one whose chance of acceptance is \code{c} to the power of its number of
  neighbours closer than \code{r}; with \code{c = 1} the result is a uniform
  pattern.

  \code{sim_cluster} draws a Poisson number of parents (drawn again until it
  lies between 1 and \code{n}) uniformly in the rectangle, then displaces
  every other point uniformly within a disc of \code{radius} about a random
  parent, drawing it again while it falls outside. It works in single
  precision (the rectangle, \code{mean} and \code{radius} are rounded to
  single precision) and draws from the library's own generator, not from R's
  stream: set \code{\link{ppseeds}} to reproduce it.

  The parameters are checked by the analysis layer that the command-line
  tool shares, before any draw. Requests that the simulation could not
  complete in reasonable time are refused: an inhibition distance (or a Strauss hard core) whose discs of
  diameter \code{r} would cover over 45\% of the rectangle grown by
  \code{r/2}, a \code{mean} that leaves almost no parent count between 1 and
  \code{n}, and a \code{radius} whose disc is over 10000 times the rectangle.

  A long Strauss run can be interrupted (Ctrl-C).

  Large inhibition and Strauss patterns with a short \code{r} use the
  library's grid variants, with the same draws and points; see the section
  \dQuote{Large patterns} of \link{hxpp-package}
  (\code{options(hxpp.grid = FALSE)} turns them off).
}
\value{
  A data frame of class \code{"hxpp_pattern"} with columns \code{x} and
  \code{y} and the attribute \code{"rect"}; see \link{hxpp_pattern} for its
  methods. When \code{rect} is a \code{ppp} or \code{owin} object, or
  \code{sim_strauss} starts from a \code{ppp}, the result is a \code{ppp}
  object in that window instead.
}
\seealso{\code{\link{lhat_envelope}}, \code{\link{ppseeds}}}
\examples{
set.seed(1)
u <- sim_uniform(100)
h <- sim_inhibition(100, r = 0.05)
s <- sim_strauss(100, c = 0.2, r = 0.05, longrun = TRUE)
ppseeds(1274)
k <- sim_cluster(100, mean = 10, radius = 0.05)
u
op <- par(mfrow = c(2, 2))
for (p in list(u, h, s, k)) plot(p)
par(op)
}
\keyword{spatial}
\keyword{datagen}
