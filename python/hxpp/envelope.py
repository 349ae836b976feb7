"""Monte Carlo envelope tests of L-hat against a point-process model.

An envelope runs in three steps: the seeds of the s simulations from the
master stream (R's Mersenne Twister from `seed`, the same seeds as R's
``set.seed(seed); lhat_envelope(...)`` and the CLI's ``--seed``), the L-hat
curves of the simulations (each from its own seed, so the curves do not
depend on threads, chunks or machines), and the tests of the observed curve
against them. The second step runs on this machine's threads, or in chunks
on any ``concurrent.futures.Executor``.
"""

from __future__ import annotations

import concurrent.futures as cf
from dataclasses import dataclass, field
from typing import Any, Dict, List, NamedTuple, Optional

import numpy as np

from hxpp import _hxpp
from hxpp._checks import as_real, check_choice, check_count
from hxpp._docs import AX, RECT, fill_doc
from hxpp._executor import checked_chunk_size, on_executor
from hxpp._options import threads_arg, use_grid
from hxpp._progress import ProgressLike, progress_arg
from hxpp._seeds import SeedLike, seed_of
from hxpp.lhat import DEFAULT_NBINS, LHat, announce_time, estimate, lhat_settings
from hxpp.pattern import Rect, RectLike, as_pattern, native_window
from hxpp.simulate import model_spec
from hxpp.window import Window

MODELS = ("uniform", "inhibition", "strauss", "cluster")
TESTS = ("erl", "mad", "dclf")
ALTERNATIVES = ("two-sided", "less", "greater")
DEVIATIONS = ("t", "model", "mean")
DEFAULT_NSIM = _hxpp.default_nsim  # the layer's, as in R and the CLI
NSIM_MAX = 10_000_000


class TestStatistic(NamedTuple):
    """One Monte Carlo test.

    Attributes
    ----------
    statistic : float or None
        The test's statistic; None for ERL, whose measure is the p-value
        itself.
    pvalue : float
        The p-value.
    """

    statistic: Optional[float]
    pvalue: float


class Excursion(NamedTuple):
    """A stretch of t where the observed L-hat lies outside the global envelope.

    Attributes
    ----------
    side : str
        ``"above"`` (clustered) or ``"below"`` (regular).
    t_from, t_to : float
        The stretch ``t_from < t <= t_to``.
    largest : float
        How far outside the envelope L-hat gets in it.
    """

    side: str  # "above" (clustered) or "below" (regular)
    t_from: float
    t_to: float
    largest: float


@dataclass(frozen=True, eq=False)
class Envelope:
    """An envelope test of L-hat, as `lhat_envelope` returns it.

    Attributes
    ----------
    t, lhat : numpy.ndarray
        The bin ends and the observed L-hat.
    lo, hi : numpy.ndarray
        The ``100 (1 - alpha)%`` global envelope of the test named by
        `global_envelope`: ERL's rank envelope, or with ``test="mad"`` MAD's
        own (centre +- the critical deviation). Where L-hat leaves it, that
        test rejects at `alpha`. With ``test="dclf"`` it is ERL's, shown for
        reference: DCLF has no envelope and its verdict does not depend on
        it. NaN outside the tested range; -inf or +inf on the untested side
        of a one-sided test.
    global_envelope : str
        ``"erl"`` or ``"mad"``: whose envelope `lo` and `hi` are.
    centre : numpy.ndarray
        The centre of MAD and DCLF, as `deviation` names it: the uniform
        model's mean of L-hat (``"model"``, about ``sqrt((n - 1) / n) t``
        where many pairs are closer than t, below it at small t), the mean of
        the simulated curves (``"mean"``) or t (``"t"``).
    lo_pointwise, hi_pointwise : numpy.ndarray
        The pointwise band. At each t alone it tests at about level alpha;
        as a whole it has no level and carries no verdict.
    outside : numpy.ndarray of int
        Per bin: -1 below the global envelope, 1 above, 0 not outside.
    tests : dict of TestStatistic
        ``"erl"``, ``"mad"`` and ``"dclf"``.
    test : str
        The test that carries the verdict; `pvalue` is its p-value.
    verdict : str
        ``"consistent with <model>"``, ``"regular"``, ``"clustered"`` (against
        other models: ``"more regular than <model>"``, ...), or a statement
        that `nsim` is too small for `alpha`.
    verdict_kind : str
        ``"consistent"``, ``"regular"``, ``"clustered"`` or ``"too_few_simulations"``.
    detail : str
        The test, p-value, range and where L-hat leaves the envelope, one line.
    pvalue : float
        The p-value of `test`.
    alternative : str
        ``"two-sided"``, ``"less"`` or ``"greater"``.
    deviation : str
        The centre of MAD and DCLF: ``"t"``, ``"model"`` or ``"mean"``.
    alpha : float
        The level of the tests and of the global envelope.
    rmin, rmax : float
        The range of t tested (rmin asked for; the first bin tested is the
        first with ``t >= rmin``) and the distance limit.
    note : str
        Empty, or a caution printed with the verdict (ERL with fewer
        simulations than it needs to be stable at `alpha`).
    excursions : list of Excursion
        The stretches of t where L-hat leaves the global envelope.
    model : str
        The model's name; `params` its parameters (r, c, mean, radius,
        longrun as given).
    params : dict
    nsim : int
        The number of simulations.
    n : int
        The number of points of the pattern (and of every simulation).
    rect : tuple of 4 floats
        The rectangle, or the window's bounding box.
    observed : LHat
        The pattern's L-hat (`t` and `lhat` are its arrays).
    curves : numpy.ndarray
        The simulated L-hat curves, one row a simulation.
    seed : int
        The master seed: ``lhat_envelope(..., seed=seed)`` repeats the result.
    window : Window or None
        The window of the pattern and the simulations; None in a rectangle.

    Notes
    -----
    The tests hold their level for a model fixed in advance; for a model
    whose parameters were fitted to the same data they are conservative.
    "consistent with" means the test found no departure at this level and
    range, not that the model is right.
    """

    t: np.ndarray
    lhat: np.ndarray
    lo: np.ndarray
    hi: np.ndarray
    lo_pointwise: np.ndarray
    hi_pointwise: np.ndarray
    outside: np.ndarray
    global_envelope: str
    centre: np.ndarray
    tests: Dict[str, TestStatistic]
    test: str
    pvalue: float
    alternative: str
    deviation: str
    alpha: float
    rmin: float
    rmax: float
    verdict: str
    verdict_kind: str
    detail: str
    note: str
    excursions: List[Excursion]
    model: str
    params: Dict[str, Any]
    nsim: int
    seed: int
    n: int
    rect: Rect
    window: Optional[Window]
    observed: LHat = field(repr=False)
    curves: np.ndarray = field(repr=False)

    @fill_doc(ax=AX)
    def plot(self, ax: Optional[Any] = None, pointwise: bool = False,
             title: Optional[str] = None) -> Any:
        """Draw L-hat with the global envelope and, with ``pointwise=True``,
        the pointwise band hatched over it (matplotlib); returns the Axes.

        Parameters
        ----------
        {ax}
        pointwise : bool
            Also draw the pointwise band (False).
        title : str, optional
            The title; the number of simulations and the model by default.

        >>> import hxpp, matplotlib
        >>> matplotlib.use("Agg")
        >>> env = hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=19, seed=1)
        >>> env.plot(pointwise=True).get_title()
        'L-hat, 19 uniform simulations'
        """
        from hxpp._plot import plot_envelope
        return plot_envelope(self, ax=ax, pointwise=pointwise, title=title)

    def tested_from(self) -> float:
        """The first bin end tested: the first t with ``t >= rmin``.

        >>> import hxpp
        >>> env = hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=19, seed=1)
        >>> env.tested_from() == env.t[0]
        True
        """
        tested = self.t[~np.isnan(self.lo)]
        return float(tested[0]) if tested.size else self.rmin

    def summary(self) -> str:
        """What was tested and what came out, in a few lines.

        >>> import hxpp
        >>> env = hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=19, seed=1)
        >>> env.summary().splitlines()[1]
        '19 simulations, seed 1; tested 0.0025 <= t <= 0.25, two-sided, alpha = 0.05'
        """
        params = ", ".join(f"{k} = {v}" if isinstance(v, bool) else f"{k} = {v:g}"
                           for k, v in self.params.items())
        lines = [f"L-hat envelope test: {self.n} points against the {self.model} model"
                 + (f" ({params})" if params else ""),
                 f"{self.nsim} simulations, seed {self.seed}; tested {self.tested_from():g} <= t"
                 f" <= {self.rmax:g}, {self.alternative}, alpha = {self.alpha:g}"]
        for name in TESTS:
            s = self.tests[name]
            stat = "" if s.statistic is None else f"statistic {s.statistic:.6g}, "
            mark = "  (carries the verdict)" if name == self.test else ""
            lines.append(f"  {name.upper():5s} {stat}p = {s.pvalue:.6g}{mark}")
        lines.append(f"verdict: {self.verdict}")
        lines.append(self.detail)
        if self.note:
            lines.append("note: " + self.note)
        return "\n".join(lines)

    def __repr__(self) -> str:
        return (f"<Envelope: {self.verdict} ({self.test.upper()} p = {self.pvalue:.6g}, "
                f"{self.nsim} {self.model} simulations)>")

    __str__ = summary


def simulate_chunk(job: Dict[str, Any], seeds: np.ndarray) -> np.ndarray:
    """The L-hat curves of the simulations with these seeds, one row each, on
    one thread: the unit of work that `lhat_envelope` hands to an executor.
    A module-level function of plain arguments, so process pools can pickle it.

    Parameters
    ----------
    job : dict
        The simulations' settings: "model" (a dict as the compiled layer
        takes it), "rect", "n", "nbins", "rmax", "grid" and "window" (a
        `Window` or None).
    seeds : numpy.ndarray
        One seed a simulation (from the envelope's master seed).

    Examples
    --------
    >>> import numpy as np, hxpp
    >>> job = {"model": {"kind": "uniform"}, "rect": (0, 1, 0, 1), "n": 20, "nbins": 10,
    ...        "rmax": 0.25, "grid": True, "window": None}
    >>> hxpp.simulate_chunk(job, np.array([5, 6], dtype=np.int32)).shape
    (2, 10)
    """
    window = job.get("window")
    return _hxpp.simulate_curves(job["model"], job["rect"], job["n"], job["nbins"], job["rmax"],
                                 job["grid"], seeds, 0, len(seeds), 1, None,
                                 None if window is None else window._native)


def _curves_on(executor: cf.Executor, job: Dict[str, Any], seeds: np.ndarray,
               chunk_size: Optional[int], progress: Any) -> np.ndarray:
    return np.vstack(on_executor(
        executor, len(seeds), chunk_size,
        lambda c: executor.submit(simulate_chunk, job, seeds[c.start:c.stop]), progress))


def _alternative(value: Any) -> str:
    # Python's spelling, and R's (the compiled layer's).
    name = check_choice("two-sided" if value == "two.sided" else value, "alternative",
                        ALTERNATIVES)
    return "two.sided" if name == "two-sided" else name


def _test_options(test: Any, alternative: Any, alpha: Any, rmin: Any,
                 deviation: Any) -> Dict[str, Any]:
    """The tests' settings as the compiled layer takes them."""
    return {"test": check_choice(test, "test", TESTS), "alternative": _alternative(alternative),
            "alpha": as_real(alpha, "alpha"), "rmin": as_real(rmin, "rmin"),
            "deviation": None if deviation is None else
            check_choice(deviation, "deviation", DEVIATIONS)}


@fill_doc(rect=RECT)
def lhat_envelope(x: Any, y: Any = None, *, rect: Optional[RectLike] = None,
                  window: Optional[Window] = None, rmax: Optional[float] = None, nbins: int = DEFAULT_NBINS, nsim: int = DEFAULT_NSIM,
                  model: str = "uniform", r: Optional[float] = None, c: Optional[float] = None,
                  longrun: bool = True, mean: Optional[float] = None,
                  radius: Optional[float] = None, test: str = "erl",
                  alternative: str = "two-sided", alpha: float = 0.05, rmin: float = 0.0,
                  deviation: Optional[str] = None, seed: SeedLike = None,
                  rng: Optional[np.random.Generator] = None,
                  threads: Optional[int] = None, executor: Optional[cf.Executor] = None,
                  chunk_size: Optional[int] = None,
                  progress: ProgressLike = None) -> Envelope:
    """Test the pattern's L-hat against `nsim` simulations of a model.

    The observed L-hat is compared with the L-hat curves of `nsim` patterns
    of the model, each of the observed size in the observed rectangle, by
    three Monte Carlo tests over the bins with ``rmin <= t <= rmax``:

    - ERL, the global rank envelope test with extreme rank length ordering
      (Myllymäki et al. 2017, JRSS B 79), with its global envelope: the
      observed curve leaves the envelope somewhere exactly when p <= alpha;
    - MAD, the largest absolute deviation, and DCLF, the integrated squared
      deviation, from the uniform model's own mean of L-hat (uniform model)
      or from the mean of the simulated curves (other models), each with
      p = (1 + #{T_i >= T_obs}) / (s + 1). MAD's global envelope is its own
      (centre +- the critical deviation); DCLF has none, so with
      ``test="dclf"`` the envelope shown is ERL's, for reference.

    hxpp's L-hat and spatstat's ``Lest`` (isotropic correction): hxpp's pair
    factor is 2 / n^2 where spatstat's is 2 / (n (n - 1)), so hxpp's L-hat
    is spatstat's times ``sqrt((n - 1) / n)`` (0.988 for n = 42), and a pair
    exactly at a bin end t_b counts from the next bin on (hxpp's bins take
    ``b = floor(nbins d / rmax)``; spatstat counts ``d <= t``). The uniform
    model's mean of hxpp's L-hat is therefore about ``sqrt((n - 1) / n) t``,
    not t, and lower still at small t, where L-hat is mostly 0.

    Parameters
    ----------
    x, y : array_like or Pattern
        The observed points: a `Pattern`, x and y vectors, or an ``(n, 2)``
        array.
    {rect}
    window : Window, optional
        Instead of `rect`, a window of any shape: the model's patterns are
        simulated in it and their L-hat estimated in it; the models' checks
        refer to its bounding box.
    rmax : float, optional
        The distance limit, a quarter of the shorter side (of the rectangle
        or the window's box) by default.
    nbins : int
        The number of distance bins (100).
    nsim : int
        The number of simulations s (999, the default of every front end);
        with ``alpha (s + 1) < 1`` no verdict is possible, and the result
        says so. With ERL and fewer than ``50 / alpha - 1`` (999 at alpha
        0.05) the result's `note` cautions that where L-hat is tied (exactly
        0 at small t in regular patterns) the verdict can change with more
        (docs/simulation_count.md).
    model : {"uniform", "inhibition", "strauss", "cluster"}
        The model; "inhibition" needs `r`, "strauss" `c` and `r` (and
        `longrun`), "cluster" `mean` and `radius` (see the ``sim_*``
        functions).
    r : float, optional
        The inhibition distance ("inhibition") or the interaction radius
        ("strauss").
    c : float, optional
        The Strauss interaction parameter in [0, 1].
    longrun : bool
        Strauss: 40 n replacement steps per simulation (True, the default)
        or 4 n.
    mean : float, optional
        Cluster: the mean number of parents.
    radius : float, optional
        Cluster: the radius of a cluster.
    test : {"erl", "mad", "dclf"}
        The test that carries the verdict (ERL by default).
    alternative : {"two-sided", "less", "greater"}
        "less": L-hat below the model (regularity); "greater": above
        (clustering).
    alpha : float
        The level, in (0, 1).
    rmin : float
        The smallest t tested (0: every bin).
    deviation : {"t", "model", "mean"}, optional
        The centre of MAD and DCLF: "model", the uniform model's own mean
        of L-hat (the default for the uniform model; the tests are exact
        with any centre fixed in advance, but this one does not tilt them),
        "mean", the mean of the simulated curves (the default for the other
        models), or "t", the line L = t. The result's `centre` holds it, and
        the plot draws it.
    seed : int, numpy.random.Generator or None
        An int gives R's ``set.seed(seed)`` envelope and the CLI's
        ``--seed``, bit for bit. A Generator supplies one master seed by a
        single draw (reproducible, but not R's); None draws a fresh one. The
        master seed used is in the result's `seed`.
    rng : numpy.random.Generator, optional
        Instead of `seed`: a Generator that supplies the master seed by one
        draw (reproducible from its state, but not any R seed's envelope).
    threads : int, optional
        Threads for the observed L-hat and, without `executor`, for the
        simulations; all cores by default.
    executor : concurrent.futures.Executor, optional
        Run the simulations in chunks on this executor (a process pool, or a
        dask.distributed client's executor) instead; the result is the same.
    chunk_size : int, optional
        Simulations per chunk on an executor; by default about a quarter of
        the simulations per worker.
    progress : bool or callable, optional
        True: a tqdm bar; a callable: ``progress(done, total)`` as
        simulations finish (``done`` 0 while the observed L-hat is formed);
        returning False stops the run with KeyboardInterrupt, as Ctrl-C
        does in any case.

    Returns
    -------
    Envelope

    Raises
    ------
    TypeError, ValueError
        For arguments that cannot be used, before any simulation runs.

    Examples
    --------
    >>> import hxpp
    >>> env = hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=19, seed=1)
    >>> env.verdict, env.nsim, env.seed
    ('regular', 19, 1)
    """
    p = as_pattern(x, y, rect, window=window)
    rmax_, nbins_ = lhat_settings(p, rmax, nbins)
    nsim_ = check_count(nsim, "nsim", lower=1, upper=NSIM_MAX)
    spec = model_spec(check_choice(model, "model", MODELS), r=r, c=c, mean=mean, radius=radius,
                      longrun=longrun)
    options = _test_options(test, alternative, alpha, rmin, deviation)
    chunk_size = checked_chunk_size(executor, chunk_size)
    report = progress_arg(progress, "simulations")
    grid = use_grid()
    native = native_window(p)
    _hxpp.check_envelope(spec, p.rect, p.n, nbins_, rmax_, grid, options, native, nsim_)
    nthreads = threads_arg(threads)
    master = seed_of(seed, rng)

    announce_time(p, rmax_, nbins_, nthreads, nsim_ + 1)
    observed = estimate(p, rmax_, nbins_, nthreads,
                        None if report is None else lambda done, total: report(0, nsim_))
    seeds = _hxpp.simulation_seeds(master, nsim_)
    if executor is None:
        curves = _hxpp.simulate_curves(spec, p.rect, p.n, nbins_, rmax_, grid, seeds, 0, nsim_,
                                       nthreads, report, native)
    else:
        job = {"model": spec, "rect": p.rect, "n": p.n, "nbins": nbins_, "rmax": rmax_,
               "grid": grid, "window": p.window}
        curves = _curves_on(executor, job, seeds, chunk_size, report)
    return _result(p, observed, curves, spec, options, nsim_, master)


def _result(p: Any, observed: LHat, curves: np.ndarray, spec: Dict[str, Any],
            options: Dict[str, Any], nsim: int, master: int) -> Envelope:
    d = _hxpp.envelope_tests(observed.t, observed.lhat, curves, spec, options, p.rect, p.n,
                             native_window(p))
    v = d["verdict"]
    for a in (d["lo_global"], d["hi_global"], d["lo_pointwise"], d["hi_pointwise"], d["outside"],
              d["centre"], curves):
        a.flags.writeable = False
    params = {k: spec[k] for k in ("r", "c", "mean", "radius") if spec[k] is not None}
    if spec["kind"] == "strauss":
        params["longrun"] = spec["longrun"]
    return Envelope(
        t=observed.t, lhat=observed.lhat, lo=d["lo_global"], hi=d["hi_global"],
        lo_pointwise=d["lo_pointwise"], hi_pointwise=d["hi_pointwise"], outside=d["outside"],
        global_envelope=d["global_envelope"], centre=d["centre"],
        tests={"erl": TestStatistic(None, d["p_erl"]), "mad": TestStatistic(d["mad"], d["p_mad"]),
               "dclf": TestStatistic(d["dclf"], d["p_dclf"])},
        test=d["test"], pvalue=d["p"],
        alternative="two-sided" if d["alternative"] == "two.sided" else d["alternative"],
        deviation=d["deviation"], alpha=d["alpha"], rmin=d["rmin"], rmax=observed.rmax,
        verdict=v["text"], verdict_kind=v["kind"], detail=v["detail"], note=v["note"],
        excursions=[Excursion(e["side"], e["t_from"], e["t_to"], e["largest"])
                    for e in v["excursions"]],
        model=spec["kind"], params=params, nsim=nsim, seed=master, n=p.n, rect=p.rect,
        window=p.window, observed=observed, curves=curves)
