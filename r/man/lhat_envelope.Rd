\name{lhat_envelope}
\alias{lhat_envelope}
\alias{plot.hxpp_envelope}
\alias{print.hxpp_envelope}
\alias{format.hxpp_envelope}
\alias{summary.hxpp_envelope}
\alias{print.summary.hxpp_envelope}
\alias{format.summary.hxpp_envelope}
\alias{as.fv.hxpp_envelope}
\title{Global Envelope Tests of L-hat}
\description{
  Tests the observed L-hat against \code{nsim} simulations of a model (the
  observed number of points in the observed rectangle): the global rank
  envelope test with extreme rank length ordering (ERL), the maximum
  absolute deviation (MAD) and the integrated squared deviation (DCLF)
  tests, with the global envelope, the pointwise band and a verdict.
}
\usage{
lhat_envelope(x, y = NULL, rect = NULL, rmax = NULL, nbins = 100, nsim = NULL,
              model = c("uniform", "inhibition", "strauss", "cluster"),
              r = NULL, c = NULL, longrun = TRUE, mean = NULL, radius = NULL,
              test = c("erl", "mad", "dclf"),
              alternative = c("two.sided", "less", "greater"), alpha = 0.05,
              rmin = 0, deviation = NULL, cores = NULL, window = NULL)

\method{plot}{hxpp_envelope}(x, pointwise = FALSE, main = NULL, xlab = "t",
     ylab = "L-hat(t)", \dots)
\method{print}{hxpp_envelope}(x, \dots)
\method{format}{hxpp_envelope}(x, \dots)
\method{summary}{hxpp_envelope}(object, \dots)
\method{as.fv}{hxpp_envelope}(x)
}
\arguments{
  \item{window}{the observed pattern's study area of any shape instead of \code{rect} (see
    \link{hxpp-windows}): a \pkg{spatstat} \code{owin}, a list of rings, or a
    pattern's window; taken from the pattern (a \code{ppp} with a polygonal
    window, or the \code{"window"} attribute of the package's patterns) when
    neither \code{rect} nor \code{window} is given.}
  \item{x, y, rect}{the observed pattern and its rectangle, as for
    \code{\link{lhat}}. For the methods, the result of \code{lhat_envelope}.}
  \item{object}{the result of \code{lhat_envelope}.}
  \item{rmax, nbins}{the distance limit and the number of bins, as for
    \code{\link{lhat}} (by default a quarter of the shorter side, 100 bins).}
  \item{nsim}{the number of simulations s, from 1 to 1e6; by default 999,
    the default of every front end. At least \code{1 / alpha - 1} for any
    verdict. With ERL and fewer than \code{50 / alpha - 1} (999 at alpha
    0.05) the verdict carries a note: where L-hat is tied (exactly 0 at
    small t in regular patterns) ERL's verdict can change with more
    simulations (an inhibition pattern of 100 points, r = 0.03, is found
    regular in 56\% of cases with 99 simulations, 90\% with 199, all from
    499).}
  \item{model}{the model simulated: uniform points, sequential inhibition
    (needs \code{r}), the Strauss process (needs \code{c} and \code{r}; uses
    \code{longrun}) or the Poisson cluster process (needs \code{mean} and
    \code{radius}). See \code{\link{sim_uniform}} for the parameters.}
  \item{r, c, longrun, mean, radius}{the model's parameters; a parameter the
    model does not take is an error.}
  \item{test}{the test that carries the verdict; all three are computed.}
  \item{alternative}{\code{"two.sided"}, \code{"less"} (L-hat below the
    model: regular) or \code{"greater"} (above: clustered).}
  \item{alpha}{the level of the tests and of the envelope, in (0, 1).}
  \item{rmin}{the bins whose end t is at least \code{rmin} are tested
    (0: all).}
  \item{deviation}{the centre of the MAD and DCLF deviations:
    \code{"model"} (the uniform model's own mean of L-hat, see Details),
    \code{"mean"} (of the simulations) or \code{"t"} (the line L = t); by
    default \code{"model"} for the uniform model and \code{"mean"}
    otherwise. It is reported, returned in column \code{centre} and drawn.}
  \item{cores}{the number of threads each chunk of simulations runs on, 0
    for all cores of the machine that runs it. By default option
    \code{hxpp.threads}, else \code{future::availableCores()}, under a
    future plan of one worker, and one thread a worker otherwise.}
  \item{pointwise}{\code{TRUE} to draw the pointwise band too, lighter.}
  \item{main, xlab, ylab, \dots}{passed to \code{\link{plot}}.}
}
\details{
  \emph{Seeds and reproducibility.} The call draws s variates u_k from R's
  stream and gives simulation k the seed \code{1 + floor(u_k * 2147483646)}:
  R's stream started from it for the uniform, inhibition and Strauss models
  (a Strauss pattern: its uniform start, then the chain), the library's own
  generator started from it for the cluster model (\code{\link{ppseeds}} is
  not touched). So \code{set.seed(S)} fixes the envelope, and
  \code{set.seed(S); lhat_envelope(...)} gives exactly what the command-line
  tool's \code{hxpp lhat FILE --region ... --envelope N --seed S} gives with
  the same settings. Afterwards R's stream continues after the s draws.

  \emph{Where the simulations run.} The simulations are split into chunks
  of consecutive k, one a worker of the user's \code{future::plan()} (16
  for backends without a limit on workers, such as batch schedulers; option
  \code{hxpp.chunks} sets the number), run through \pkg{future.apply}: \code{plan(sequential)} (the default) runs them
  in this session on \code{cores} threads; \code{plan(multisession)}, a
  cluster of several machines (\code{plan(cluster, workers = ...)}) or a
  batch scheduler through a future backend runs them there. A simulation
  depends on its seed alone, so the result is identical, bit for bit, for
  every plan and thread count. The tests then run in this session.
  Interrupting (Ctrl-C) stops the simulations of this session.

  \emph{The tests} (Myllymaki, Mrkvicka, Grabarnik, Seijo and Hahn 2017,
  Global envelope tests for spatial processes, JRSS B 79, 381-404, for ERL;
  Diggle 1986 and Loosmore and Ford 2006 for MAD and DCLF). Each p-value is
  \code{(1 + #{i : T_i >= T_obs}) / (s + 1)} for its statistic T (for ERL the
  extreme rank length ordering of the curves). The global envelope is the
  band of the curves that are not among the most extreme \code{alpha (s +
  1)}: the observed L-hat leaves it somewhere exactly when the ERL p-value
  is at most \code{alpha}. With \code{test = "mad"} the envelope is MAD's
  own, the centre plus and minus the k-th largest simulated MAD statistic,
  k = floor(alpha (s + 1)): L-hat leaves it somewhere exactly when MAD's
  p-value is at most \code{alpha}. DCLF, an integral, has no envelope: with
  \code{test = "dclf"} the envelope is ERL's, shown for reference, and where
  L-hat leaves it does not decide the verdict. Attribute
  \code{global_envelope} (\code{"erl"} or \code{"mad"}) says whose it is.

  \emph{The centre and spatstat's Lest.} hxpp's L-hat carries the pair
  factor 2 / n^2 where \pkg{spatstat}'s \code{Lest} (isotropic correction)
  carries 2 / (n (n - 1)): hxpp's L-hat is \code{Lest}'s times
  \code{sqrt((n - 1) / n)}, and a pair exactly at a bin end t counts in
  the next bin (hxpp: d < t; \code{Lest}: d <= t). For \code{cells} (n =
  42) at t = 0.25 hxpp gives 0.988 times \code{Lest}'s value. Under the
  uniform model the mean of hxpp's L-hat is therefore about
  \code{sqrt((n - 1) / n) t} where many pairs are closer than t, and lower
  at small t, where L-hat is mostly 0: the default centre \code{"model"} is
  that mean (the pair count taken as Poisson, each pair adding its share),
  checked against the mean of simulated curves. Centring on t instead
  tilts MAD and DCLF towards regularity (docs/centre.md: two-sided DCLF at
  n = 20 finds a clustered alternative in 0.50 of patterns centred on t and
  0.61 on the model's mean, a regular one in 0.21 and 0.12; both hold the
  level).

  \emph{The pointwise band} (at each t the simulated values
  without the most extreme \code{alpha / 2} on each side) tests each t alone
  at about level \code{alpha}; across many t it has no overall level and
  carries no verdict.

  \emph{The verdict} is \dQuote{consistent with <model>} unless the chosen
  test rejects at \code{alpha}; then \dQuote{regular} or \dQuote{clustered}
  (\dQuote{more regular than <model>}, \dQuote{more clustered than <model>}
  for other models) from the side where L-hat leaves the global envelope,
  with the ranges of t. With too few simulations for \code{alpha}, no
  verdict is given. \dQuote{Consistent} is no proof of the model: another
  model may fit as well. The tests hold their level for a model fixed in
  advance; for a model whose parameters were fitted to the same data (as
  after \code{\link{strauss_fit}}) they are conservative, rejecting less
  often than \code{alpha}.

  Large patterns use the library's grid variants, with the same result;
  see the section \dQuote{Large patterns} of \link{hxpp-package}.
}
\value{
  A data frame of class \code{"hxpp_envelope"}, one row a bin: \code{t},
  \code{lhat} (observed), \code{centre} (the centre of MAD and DCLF, as
  \code{deviation} names it), \code{lo} and \code{hi} (the global envelope,
  ERL's or MAD's: attribute \code{global_envelope}),
  \code{lo_pointwise} and \code{hi_pointwise} (the pointwise band), and
  \code{outside} (-1 below the global envelope, 1 above, 0 not outside);
  bands are \code{NaN} at bins below \code{rmin}. Attributes:
  \code{model}, \code{model_text} (with the parameters), \code{params},
  \code{nsim}, \code{rmin}, \code{rmax}, \code{nbins}, \code{n}, \code{rect}, \code{window},
  \code{tested} (the first and last t tested), \code{test},
  \code{alternative}, \code{alpha}, \code{deviation}, \code{global_envelope}, \code{tests} (a data
  frame: \code{test}, \code{statistic}, \code{p_value} of ERL, MAD and
  DCLF), \code{p_value} (of the chosen test), \code{alpha_reachable} and
  \code{verdict} (a list: \code{kind}, one of \code{"consistent"},
  \code{"regular"}, \code{"clustered"}, \code{"too_few_simulations"};
  \code{text}; \code{detail}; \code{p}; \code{excursions}, the stretches of t
  outside the global envelope).

  \code{print} writes, and \code{format} gives, a few lines: the model with
  its parameters, s, the distance range, the tests with their p-values and
  the verdict; \code{summary} adds the stretches outside the global
  envelope. \code{plot} draws the global envelope, the centre line and the
  observed L-hat (the pointwise band too with \code{pointwise = TRUE}) and
  returns \code{x} invisibly. With \pkg{spatstat.explore} loaded,
  \code{as.fv} gives an \code{fv} object with columns \code{r}, \code{obs},
  \code{theo} (uniform) or \code{mmean}, \code{lo}, \code{hi}, \code{plo},
  \code{phi}, shaded between \code{lo} and \code{hi} by \code{plot.fv}.
}
\seealso{\code{\link{lhat}}, \code{\link{strauss_fit}}, \code{vignette("hxpp")}}
\examples{
pines <- hxpp_example("japanesepines")
set.seed(42)
env <- lhat_envelope(pines, nsim = 39)
env
plot(env, pointwise = TRUE)

cells <- hxpp_example("cells")
set.seed(1)
summary(lhat_envelope(cells, nsim = 39, model = "inhibition", r = 0.08))

\donttest{
# The same simulations on two local R sessions
old <- future::plan(future::multisession, workers = 2)
set.seed(42)
identical(lhat_envelope(pines, nsim = 39), env)
future::plan(old)
}
}
\keyword{spatial}
\keyword{htest}
