"""Fitted models: the cluster model fitted by minimum contrast, the
parametric bootstrap of a fit, and the two-stage test of a fitted model.

Every number comes from the compiled analysis layer, as in hxpp's R package
and CLI: for one seed the bootstrap and the test give the same numbers in all
three, on any number of threads, and in chunks on any
``concurrent.futures.Executor``.
"""

from __future__ import annotations

import concurrent.futures as cf
from dataclasses import dataclass, field
from typing import Any, Callable, List, NamedTuple, Optional, Union

import numpy as np

from hxpp import _hxpp
from hxpp._checks import as_real, check_count
from hxpp._docs import AX_TITLE, fill_doc
from hxpp._executor import checked_chunk_size, on_executor
from hxpp._progress import progress_arg
from hxpp._options import threads_arg, use_grid
from hxpp._seeds import SeedLike, seed_of
from hxpp.envelope import _curves_on, _test_options
from hxpp.fit import StraussFit
from hxpp.lhat import DEFAULT_NBINS, estimate, lhat_settings
from hxpp.pattern import Pattern, Rect, RectLike, as_pattern, native_window
from hxpp.window import Window

NSIM_MAX = 10_000_000


@dataclass(frozen=True, eq=False)
class ClusterFit:
    """The cluster model fitted by minimum contrast, as `cluster_fit` returns it.

    Attributes
    ----------
    mean : float
        The expected number of parents in the region.
    radius : float
        The cluster (disc) radius.
    kappa : float
        The parent intensity ``mean / area``.
    area : float
        The area of the rectangle or window.
    contrast : float
        The minimised contrast.
    t, khat, kfit : numpy.ndarray
        The bins of the contrast with the estimated K and the fitted
        Matérn K-function.
    q, p : float
        The powers of the contrast.
    rmin, rmax : float
        The range of t of the contrast.
    nbins : int
        The bins of K-hat.
    at_bound : bool
        Whether an estimate lies on a bound of the search.
    evaluations : int
        The contrast's evaluations the search took.
    note : str
        How the fit ended, one line.
    n : int
        The number of points.
    rect : tuple of 4 floats
        The rectangle, or the window's bounding box.
    window : Window or None
        The window; None in a rectangle.
    pattern : Pattern
        The fitted points (for `bootstrap` and `fitted_test`).
    """

    mean: float
    radius: float
    kappa: float
    area: float
    contrast: float
    t: np.ndarray
    khat: np.ndarray
    kfit: np.ndarray
    q: float
    p: float
    rmin: float
    rmax: float
    nbins: int
    at_bound: bool
    evaluations: int
    note: str
    n: int
    rect: Rect
    window: Optional[Window]
    pattern: Pattern = field(repr=False)

    @fill_doc(ax_title=AX_TITLE)
    def plot(self, ax: Optional[Any] = None, title: Optional[str] = None) -> Any:
        """Draw K-hat and the fitted K-function against t (matplotlib); returns the Axes.

        {ax_title}
            The title; "Cluster model fitted by minimum contrast" by default.
        """
        import matplotlib.pyplot as plt
        if ax is None:
            _, ax = plt.subplots()
        ax.plot(self.t, self.khat, color="black", lw=2, label="K-hat")
        ax.plot(self.t, self.kfit, color="tab:red", ls="--",
                label=f"fitted cluster K (mean {self.mean:.4g}, radius {self.radius:.4g})")
        ax.plot(self.t, np.pi * self.t ** 2, color="grey", ls=":", label="pi t^2")
        ax.set_xlabel("t")
        ax.set_ylabel("K(t)")
        ax.set_title(title or "Cluster model fitted by minimum contrast")
        ax.legend(loc="upper left", frameon=False)
        return ax

    def summary(self) -> str:
        return (f"Cluster model by minimum contrast ({self.n} points): mean = {self.mean:.6g} "
                f"parents, radius = {self.radius:.6g} (kappa = {self.kappa:.6g})\n"
                f"contrast {self.contrast:.6g} over {self.rmin:g} <= t <= {self.rmax:g}, "
                f"q = {self.q:g}, p = {self.p:g}; {self.note}")

    def __repr__(self) -> str:
        return f"<ClusterFit: mean = {self.mean:.6g}, radius = {self.radius:.6g}>"

    __str__ = summary


def cluster_fit(x: Any, y: Any = None, *, rect: Optional[RectLike] = None,
                window: Optional[Window] = None, rmin: float = 0.0,
                rmax: Optional[float] = None, nbins: int = DEFAULT_NBINS, q: float = 0.25,
                p: float = 2.0, threads: Optional[int] = None) -> ClusterFit:
    """Fit the cluster model's mean number of parents and radius by minimum
    contrast (Diggle 2003): they minimise the integral over [rmin, rmax] of
    ``|K_hat(t)^q - K(t)^q|^p``, K the K-function of the Matérn cluster
    process with parent intensity ``mean / area`` and disc radius `radius`.

    The library's cluster model counts its parents among its n points and
    redraws offspring outside the region, so the estimator is biased for it
    (see docs/fitted-models.md for the measured bias).

    Parameters
    ----------
    x, y : array_like or Pattern
        The points.
    rect, window : optional
        The rectangle ``(xl, xu, yl, yu)`` or a window of any shape.
    rmin, rmax : float
        The range of the contrast; rmax a quarter of the shorter side by default.
    nbins : int
        The bins of K-hat (100).
    q, p : float
        The powers of the contrast (0.25 and 2).
    threads : int, optional
        Threads of the K-hat estimate; all cores by default.

    Returns
    -------
    ClusterFit

    >>> import hxpp
    >>> f = hxpp.cluster_fit(hxpp.datasets.redwood())
    >>> 10 < f.mean < 40 and 0.03 < f.radius < 0.15
    True
    """
    pat = as_pattern(x, y, rect, window=window)
    rmax_, nbins_ = lhat_settings(pat, rmax, nbins)
    spec = _cluster_spec(pat, as_real(rmin, "rmin"), rmax_, nbins_, as_real(q, "q"),
                         as_real(p, "p"))
    d = _hxpp.fit_cluster(spec, pat.x, pat.y, threads_arg(threads), native_window(pat))
    for a in (d["t"], d["khat"], d["kfit"]):
        a.flags.writeable = False
    return ClusterFit(mean=d["mean"], radius=d["radius"], kappa=d["kappa"], area=d["area"],
                      contrast=d["contrast"], t=d["t"], khat=d["khat"], kfit=d["kfit"],
                      q=spec["q"], p=spec["p"], rmin=spec["rmin"], rmax=rmax_, nbins=nbins_,
                      at_bound=d["at_bound"], evaluations=d["evaluations"], note=d["note"],
                      n=pat.n, rect=pat.rect, window=pat.window, pattern=pat)


def _cluster_spec(pat: Pattern, rmin: float, rmax: float, nbins: int, q: float,
                  p: float) -> dict:
    return {"kind": "cluster", "rect": pat.rect, "n": pat.n, "grid": use_grid(), "q": q,
            "p": p, "rmin": rmin, "rmax": rmax, "nbins": nbins}


Fit = Union[StraussFit, ClusterFit]


def _fit_job(fit: Any, longrun: bool) -> dict:
    """The fit's spec, values and pattern for the compiled layer."""
    if isinstance(fit, ClusterFit):
        spec = _cluster_spec(fit.pattern, fit.rmin, fit.rmax, fit.nbins, fit.q, fit.p)
        values = [fit.mean, fit.radius]
    elif isinstance(fit, StraussFit):
        if fit.pattern is None:
            raise TypeError("`fit` must come from strauss_fit or cluster_fit")
        spec = {"kind": "strauss", "rect": fit.pattern.rect, "n": fit.pattern.n,
                "grid": use_grid(), "r": fit.r, "ng": fit.ng, "longrun": bool(longrun)}
        values = [fit.c]
    else:
        raise TypeError("`fit` must be a StraussFit or a ClusterFit")
    return {"spec": spec, "fitted": values, "window": fit.pattern.window,
            "pattern": fit.pattern}


class ParameterSummary(NamedTuple):
    """One parameter's bootstrap summary.

    Attributes
    ----------
    name : str
        The parameter: ``"c"``, ``"mean"`` or ``"radius"``.
    estimate : float
        The fit's estimate.
    se : float
        The standard error: the standard deviation of the replicates.
    lower, upper : float
        The percentile interval.
    mean : float
        The mean of the replicates.
    bias : float
        ``mean - estimate``.
    """

    name: str
    estimate: float
    se: float
    lower: float
    upper: float
    mean: float
    bias: float


@dataclass(frozen=True, eq=False)
class Bootstrap:
    """The parametric bootstrap of a fit, as `bootstrap` returns it.

    `estimates` holds one row per replicate (columns in the order of
    `parameters`). The intervals are percentile intervals: the spread of the
    estimator under the fitted model; a biased estimator shifts them too
    (docs/fitted-models.md gives their measured coverage).

    Attributes
    ----------
    fit : StraussFit or ClusterFit
        The fit bootstrapped.
    parameters : list of ParameterSummary
        One a fitted parameter.
    estimates : numpy.ndarray
        The replicates' estimates, one row a replicate.
    level : float
        The level of the intervals.
    nsim : int
        The number of replicates.
    seed : int
        The master seed: ``bootstrap(fit, nsim, seed=seed)`` repeats the result.
    """

    fit: Any = field(repr=False)
    parameters: List[ParameterSummary]
    estimates: np.ndarray = field(repr=False)
    level: float
    nsim: int
    seed: int

    def summary(self) -> str:
        lines = [f"Parametric bootstrap of the {self.fit.__class__.__name__}: {self.nsim} "
                 f"replicates, seed {self.seed}, {100 * self.level:g}% percentile intervals"]
        for q in self.parameters:
            lines.append(f"  {q.name:7s} {q.estimate:.6g}  SE {q.se:.4g}  "
                         f"[{q.lower:.6g}, {q.upper:.6g}]  bias {q.bias:+.4g}")
        return "\n".join(lines)

    def __repr__(self) -> str:
        return "<Bootstrap: " + ", ".join(f"{q.name} = {q.estimate:.4g} (SE {q.se:.3g})"
                                          for q in self.parameters) + ">"

    __str__ = summary


def bootstrap_chunk(job: dict, seeds: np.ndarray) -> np.ndarray:
    """The estimates of the replicates with these seeds, one row each, on one
    thread: the unit of work that `bootstrap` hands to an executor."""
    window = job.get("window")
    return _hxpp.bootstrap_estimates(job["spec"], job["fitted"], seeds, 0, len(seeds), 1, None,
                                     None if window is None else window._native)


def second_stage_chunk(job: dict, seeds: np.ndarray, j0: int, j1: int) -> np.ndarray:
    """The stage-2 p-values of patterns j0 .. j1 - 1 on one thread: the unit of
    work that `fitted_test` hands to an executor."""
    window = job.get("window")
    return _hxpp.second_stage_p(job["spec"], job["test"], job["fitted"], seeds, job["s1"],
                                job["s2"], j0, j1, 1, None,
                                None if window is None else window._native)


def bootstrap(fit: Fit, nsim: int = 199, *, level: float = 0.95, longrun: bool = True,
              seed: SeedLike = None, rng: Optional[np.random.Generator] = None,
              threads: Optional[int] = None, executor: Optional[cf.Executor] = None, chunk_size: Optional[int] = None,
              progress: Optional[Callable[[int, int], Any]] = None) -> Bootstrap:
    """Parametric bootstrap of a fit: `nsim` patterns simulated from the fitted
    model (same n, rectangle or window), each refitted; standard errors and
    percentile intervals from the spread of the estimates.

    Parameters
    ----------
    fit : StraussFit or ClusterFit
        From `strauss_fit` (c; r fixed) or `cluster_fit` (mean and radius).
    nsim : int
        Replicates B (199), at least 2.
    level : float
        Level of the percentile intervals (0.95).
    longrun : bool
        Strauss: 40 n replacement steps per simulation (False: 4 n).
    seed : int, numpy.random.Generator or None
        An int gives R's ``set.seed(seed); fit_bootstrap(...)`` and the CLI's
        ``--bootstrap B --seed seed``, bit for bit.
    rng : numpy.random.Generator, optional
        Instead of `seed`: draws the seed (reproducible from the generator's
        state, not R-identical).
    threads, executor, chunk_size, progress
        As for `lhat_envelope`: threads of this machine, or chunks of
        replicates on an executor (the same result).

    Returns
    -------
    Bootstrap

    >>> import hxpp
    >>> b = hxpp.bootstrap(hxpp.cluster_fit(hxpp.datasets.redwood()), nsim=19, seed=1)
    >>> [q.name for q in b.parameters]
    ['mean', 'radius']
    """
    job = _fit_job(fit, longrun)
    b = check_count(nsim, "nsim", lower=2, upper=NSIM_MAX)
    lvl = as_real(level, "level")
    if not 0 < lvl < 1:
        raise ValueError("`level` must lie in (0, 1)")
    chunk_size = checked_chunk_size(executor, chunk_size)
    progress = progress_arg(progress, "replicates")
    pat = job["pattern"]
    native = native_window(pat)
    _hxpp.fit_estimate(job["spec"], pat.x, pat.y, native)  # refused before any draw
    master = seed_of(seed, rng)
    seeds = _hxpp.simulation_seeds(master, b)
    if executor is None:
        est = _hxpp.bootstrap_estimates(job["spec"], job["fitted"], seeds, 0, b,
                                        threads_arg(threads), progress, native)
    else:
        light = {k: job[k] for k in ("spec", "fitted", "window")}
        parts = on_executor(executor, b, chunk_size,
                            lambda c: executor.submit(bootstrap_chunk, light,
                                                      seeds[c.start:c.stop]), progress)
        est = np.vstack(parts)
    est.flags.writeable = False
    rows = _hxpp.bootstrap_summary(job["spec"]["kind"], job["fitted"], est, lvl)
    return Bootstrap(fit=fit, parameters=[ParameterSummary(**r) for r in rows], estimates=est,
                     level=lvl, nsim=b, seed=master)


@dataclass(frozen=True, eq=False)
class FittedTest:
    """The two-stage Monte Carlo test of a fitted model (Dao & Genton 2014;
    Baddeley et al. 2017), as `fitted_test` returns it.

    Attributes
    ----------
    t, lhat : numpy.ndarray
        The bin ends and the observed L-hat.
    lo, hi : numpy.ndarray
        The adjusted global envelope.
    centre : numpy.ndarray
        The mean of the simulations of the fit.
    outside : numpy.ndarray of int
        Per bin: -1 below the adjusted envelope, 1 above, 0 not outside.
    pvalue : float
        The adjusted p-value ``(1 + #{p_j <= p_first}) / (nsim2 + 1)``: it holds
        its level although the model was fitted to the same data.
    p_first : float
        The naive p-value of the data against simulations of its own fit,
        which rejects too rarely.
    alpha_adjusted : float
        The level of the adjusted global envelope `lo`, `hi`: L-hat leaves
        it exactly when ``pvalue <= alpha``.
    second_p : numpy.ndarray
        The p-values of the `nsim2` refitted patterns.
    alpha : float
        The level of the test.
    test : str
        ``"erl"``, ``"mad"`` or ``"dclf"``.
    model : str
        The fitted model, in words.
    verdict, verdict_kind, detail : str
        The conclusion, saying that the model was fitted.
    nsim, nsim2 : int
        The simulations of each fit and the refitted patterns.
    seed : int
        The master seed: ``fitted_test(fit, nsim, nsim2, seed=seed)`` repeats
        the result.
    """

    t: np.ndarray
    lhat: np.ndarray
    lo: np.ndarray
    hi: np.ndarray
    centre: np.ndarray
    outside: np.ndarray
    pvalue: float
    p_first: float
    alpha_adjusted: float
    second_p: np.ndarray = field(repr=False)
    alpha: float
    test: str
    model: str
    verdict: str
    verdict_kind: str
    detail: str
    nsim: int
    nsim2: int
    seed: int

    @fill_doc(ax_title=AX_TITLE)
    def plot(self, ax: Optional[Any] = None, title: Optional[str] = None) -> Any:
        """Draw L-hat with the adjusted global envelope (matplotlib); returns the Axes.

        {ax_title}
            The title; "Two-stage test of the fitted model" over the model by default.
        """
        import matplotlib.pyplot as plt
        if ax is None:
            _, ax = plt.subplots()
        ok = np.isfinite(self.lo) & np.isfinite(self.hi)
        ax.fill_between(self.t[ok], self.lo[ok], self.hi[ok], color="0.75",
                        label=f"adjusted global envelope (alpha* = {self.alpha_adjusted:.3g})")
        ax.plot(self.t, self.centre, color="black", ls="--", lw=1, label="mean of simulations")
        ax.plot(self.t, self.lhat, color="black", lw=2, label="observed")
        ax.set_xlabel("t")
        ax.set_ylabel("L-hat(t)")
        ax.set_title(title or f"Two-stage test of the fitted model\n{self.model}")
        ax.legend(loc="upper left", frameon=False)
        return ax

    def summary(self) -> str:
        return "\n".join([
            f"Two-stage {self.test.upper()} test of the fitted {self.model}: {self.nsim} "
            f"simulations, {self.nsim2} refitted patterns, seed {self.seed}",
            f"adjusted p = {self.pvalue:.6g} (first stage p = {self.p_first:.6g}); "
            f"envelope at alpha* = {self.alpha_adjusted:.4g}",
            f"verdict: {self.verdict}", self.detail])

    def __repr__(self) -> str:
        return f"<FittedTest: {self.verdict} (adjusted p = {self.pvalue:.4g})>"

    __str__ = summary


def fitted_test(fit: Fit, nsim: int = 99, nsim2: Optional[int] = None, *,
                rmax: Optional[float] = None, nbins: int = DEFAULT_NBINS, test: str = "erl",
                alternative: str = "two-sided", alpha: float = 0.05, rmin: float = 0.0,
                deviation: Optional[str] = None, longrun: bool = True, seed: SeedLike = None,
                rng: Optional[np.random.Generator] = None, threads: Optional[int] = None, executor: Optional[cf.Executor] = None,
                chunk_size: Optional[int] = None,
                progress: Optional[Callable[[int, int], Any]] = None) -> FittedTest:
    """The two-stage Monte Carlo test of a fitted model: the data's p-value
    against `nsim` simulations of its fit, adjusted by the p-values of `nsim2`
    patterns simulated from the fit, each refitted and tested against `nsim`
    simulations of its own fit; the global envelope adjusted to match.

    An int `seed` gives R's ``set.seed(seed); fit_test(...)`` and the CLI's
    ``--envelope nsim --refits nsim2 --seed seed``, bit for bit.

    Parameters
    ----------
    fit : Fit
        The fitted model (`cluster_fit`, ...), with its data.
    nsim : int
        Simulations of each fit the test compares with (99).
    nsim2 : int, optional
        Patterns simulated from the fit, refitted and tested, for the
        adjustment; `nsim` by default.
    rmax, nbins, test, alternative, alpha, rmin, deviation, longrun
        As for `lhat_envelope`.
    seed, rng, threads, executor, chunk_size, progress
        As for `lhat_envelope`.

    Examples
    --------

    >>> import hxpp
    >>> t = hxpp.fitted_test(hxpp.cluster_fit(hxpp.datasets.redwood()), 19, seed=1)
    >>> t.verdict.startswith(("consistent with the fitted", "more"))
    True
    """
    job = _fit_job(fit, longrun)
    pat = job["pattern"]
    s1 = check_count(nsim, "nsim", lower=1, upper=100_000)
    s2 = s1 if nsim2 is None else check_count(nsim2, "nsim2", lower=1, upper=100_000)
    rmax_, nbins_ = lhat_settings(pat, rmax, nbins)
    testspec = {"nbins": nbins_, "rmax": rmax_,
                **_test_options(test, alternative, alpha, rmin, deviation)}
    chunk_size = checked_chunk_size(executor, chunk_size)
    progress = progress_arg(progress, "simulations")
    native = native_window(pat)
    fitted, note = _hxpp.fit_estimate(job["spec"], pat.x, pat.y, native)
    nthreads = threads_arg(threads)
    master = seed_of(seed, rng)
    observed = estimate(pat, rmax_, nbins_, nthreads)
    seeds = _hxpp.simulation_seeds(master, s1 + 2 * s2)
    model = _fitted_model_spec(job["spec"], fitted)
    if executor is None:
        curves = _hxpp.simulate_curves(model, pat.rect, pat.n, nbins_, rmax_, job["spec"]["grid"],
                                       seeds, 0, s1, nthreads, progress, native)
        second = _hxpp.second_stage_p(job["spec"], testspec, fitted, seeds, s1, s2, 0, s2,
                                      nthreads, progress, native)
    else:
        env_job = {"model": model, "rect": pat.rect, "n": pat.n, "nbins": nbins_, "rmax": rmax_,
                   "grid": job["spec"]["grid"], "window": pat.window}
        curves = _curves_on(executor, env_job, seeds[:s1], chunk_size, progress)
        stage = {"spec": job["spec"], "test": testspec, "fitted": fitted, "s1": s1, "s2": s2,
                 "window": pat.window}
        second = np.concatenate(on_executor(
            executor, s2, chunk_size,
            lambda c: executor.submit(second_stage_chunk, stage, seeds, c.start, c.stop),
            progress))
    d = _hxpp.two_stage_combine(job["spec"], testspec, fitted, note, observed.t, observed.lhat,
                                curves, seeds, s1, s2, second, native)
    for a in (d["lo"], d["hi"], d["outside"], d["centre"], d["second_p"]):
        a.flags.writeable = False
    return FittedTest(t=observed.t, lhat=observed.lhat, lo=d["lo"], hi=d["hi"],
                      centre=d["centre"], outside=d["outside"], pvalue=d["p_adjusted"],
                      p_first=d["p_first"], alpha_adjusted=d["alpha_adjusted"],
                      second_p=d["second_p"], alpha=testspec["alpha"], test=testspec["test"],
                      model=d["model"], verdict=d["verdict"], verdict_kind=d["verdict_kind"],
                      detail=d["detail"], nsim=s1, nsim2=s2, seed=master)


def _fitted_model_spec(spec: dict, fitted: List[float]) -> dict:
    if spec["kind"] == "strauss":
        return {"kind": "strauss", "c": fitted[0], "r": spec["r"], "longrun": spec["longrun"],
                "mean": None, "radius": None}
    return {"kind": "cluster", "mean": fitted[0], "radius": fitted[1], "r": None, "c": None}
