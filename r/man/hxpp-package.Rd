\name{hxpp-package}
\alias{hxpp-package}
\alias{hxpp}
\docType{package}
\title{Planar Spatial Point Patterns in a Rectangle or a Window of Any Shape}
\description{
  An R interface to the \pkg{hxpp} library: the K-function with isotropic edge
  correction, reported as L-hat (\code{\link{lhat}}), Monte Carlo tests
  with global envelope tests (\code{\link{lhat_envelope}}), simulation of uniform, sequential inhibition,
  Strauss and Poisson cluster patterns (\code{\link{sim_uniform}}), the Strauss
  pseudo-likelihood score and fit (\code{\link{strauss_fit}}) and point in
  polygon tests (\code{\link{in_polygon}}).
}
\details{
  A pattern is given as \code{x} and \code{y} vectors, a two-column matrix, a
  data frame with columns named \code{x} and \code{y} (a data frame without
  them is refused rather than taken in column order), or a \pkg{spatstat}
  \code{ppp} object with a rectangular or polygonal window. Its rectangle is
  \code{rect = c(xl, xu, yl, yu)}, or a window of any shape
  (\link{hxpp-windows}); the patterns that the package returns carry theirs as
  the attribute \code{"rect"} (and \code{"window"}), so it need not be given
  again. The unit of length of a \code{ppp} (its \code{unitname}) is carried
  into the results, their printed lines and \code{as.fv}.

  Long computations stop on Ctrl-C as R's own do (a condition of class
  \code{"interrupt"}: \code{try()} lets it through, \code{tryCatch(...,
  interrupt = )} catches it), also while they run on several threads; with
  \pkg{progressr} installed (suggested only) they report their progress to
  its handlers (\code{progressr::with_progress()} or
  \code{progressr::handlers(global = TRUE)}). Simulations from R's stream
  report no progress, since a handler's own random draws would change them.
  Every function checks its arguments before the library sees them and stops
  with an error that names the bad argument.

  Uniform, inhibition and Strauss patterns are drawn from R's random number
  stream: \code{\link{set.seed}} makes them reproducible, and with R's default
  generator they equal, bit for bit, what the library's standalone host gives
  for the same seed. Cluster patterns come from the library's own generator,
  whose state \code{\link{ppseeds}} reads and sets.

  The computations run in the project's C++ analysis layer, the same code
  the command-line tool \code{hxpp} runs: argument and model checks, the
  seeds of simulations, envelopes and tests, verdicts and the Strauss fit, so
  both give the same results for the same seed. Every routine of the library
  for the rectangle is also registered for \code{.C} under its own name; see
  \link{hxpp-routines}.

  With \pkg{spatstat.geom} and \pkg{spatstat.explore} installed (they are
  suggested, not needed), patterns convert to \code{ppp} objects
  (\code{as.ppp}), L-hat curves and envelopes to \code{fv} objects
  (\code{as.fv}), and the simulators return a \code{ppp} when given one
  (or an \code{owin}) as \code{rect}.
}
\section{Threads and futures}{
  \code{\link{lhat}}, \code{\link{lhat_envelope}} and
  \code{\link{in_polygon}} run on several threads: their \code{threads}
  (\code{cores} for envelopes) argument, else option \code{hxpp.threads},
  else \code{future::availableCores()} (which honours \code{mc.cores},
  batch schedulers' allocations and R CMD check's limit of 2). The results
  are the same for every number of threads.

  The simulations of \code{\link{lhat_envelope}} run under the user's
  \code{future::plan()}: sequentially in this session, on local R sessions
  (\code{plan(multisession)}), on the machines of a cluster
  (\code{plan(cluster, workers = c("node1", "node2"))}, with \pkg{hxpp}
  installed on each) or as jobs of a batch scheduler through a future
  backend; the seeds are drawn in this session first, so the result is
  identical to that of \code{plan(sequential)}. See \code{vignette("hxpp")}.
}
\section{Large patterns}{
  \code{\link{lhat}}, \code{\link{lhat_envelope}}, \code{\link{sim_inhibition}},
  \code{\link{sim_strauss}}, \code{\link{strauss_score}} and
  \code{\link{strauss_fit}} call the library's grid variants of their
  routines (the analysis layer's rule), which sort the points into cells as wide as the interaction
  distance, when those are faster: for at least 1000 points and an
  interaction distance (\code{rmax}, or \code{r}) of at most an eighth of
  the shorter side of the rectangle; for the score, also at least 3000
  points and \code{ng} of at least 50. The results, the draws from R's
  stream and the errors are the same, bit for bit, as those of the plain
  routines; only the time differs. \code{options(hxpp.grid = FALSE)} makes
  the package call the plain routines.
}
\seealso{
  \code{\link{hxpp_example}} for the shipped data sets.
}
\examples{
redwood <- hxpp_example("redwood")
set.seed(1)
env <- lhat_envelope(redwood, nsim = 39)
env
plot(env)
}
\keyword{package}
\keyword{spatial}
