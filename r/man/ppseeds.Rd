\name{ppseeds}
\alias{ppseeds}
\alias{ranf}
\alias{ipoiss}
\title{The Library's Own Random Generator}
\description{
  Reads and sets the state of the library's built-in generator, the
  minimal standard generator of Park and Miller that
  \code{\link{sim_cluster}} uses, and draws its uniform and Poisson variates.
}
\usage{
ppseeds(value)
ranf(n = 1)
ipoiss(n = 1, mean)
}
\arguments{
  \item{value}{the new state, a whole number from 1 to 2147483646.}
  \item{n}{the number of variates, a whole number \eqn{\ge 0}{>= 0}.}
  \item{mean}{the Poisson mean, in [0, 80].}
}
\details{
  The state is process-wide: 1274 when the package is loaded, advanced by
  every draw and never reset; R's \code{set.seed} does not touch it. Uniform
  variates are formed in single precision and lie in
  \eqn{[2^{-31}, 1]}{[2^-31, 1]}. A Poisson variate k is the number of
  uniforms whose running single-precision product stays above
  \code{exp(-mean)}, and costs k + 1 uniforms.
}
\value{
  \code{ppseeds()} returns the current state; \code{ppseeds(value)} sets it
  and returns the previous state invisibly. \code{ranf} returns a double
  vector, \code{ipoiss} an integer vector.
}
\examples{
old <- ppseeds(1274)
ranf(3)
ipoiss(5, mean = 2)
ppseeds()
ppseeds(old)
}
\keyword{distribution}
