"""The summary functions G, F, J and the pair correlation g, and envelope
tests of one or several summary functions (L, G, F, J, g) from one set of
simulations, with the combined test of Mrkvicka, Myllymaki and Hahn (2017).

The numbers are those of the CLI (``hxpp gest``, ``fest``, ``jest``, ``pcf``,
``envelope --functions``) and the R package (``gest``, ``fest``, ``jest``,
``pcfest``, ``summary_envelope``), bit for bit, for the same seed.
"""

from __future__ import annotations

import concurrent.futures as cf
from dataclasses import dataclass
from typing import Any, Callable, Dict, List, Optional, Sequence

import numpy as np

from hxpp import _hxpp
from hxpp._checks import as_int32, as_real, check_choice, check_count
from hxpp._docs import AX_TITLE, POINTS, RECT, fill_doc
from hxpp._executor import checked_chunk_size, on_executor
from hxpp._options import threads_arg, use_grid
from hxpp._progress import progress_arg
from hxpp._seeds import SeedLike, seed_of
from hxpp.lhat import DEFAULT_NBINS, lhat_settings
from hxpp.pattern import Rect, RectLike, as_pattern, native_window
from hxpp.simulate import model_spec
from hxpp.window import Window

_MODELS = ("uniform", "inhibition", "strauss", "cluster")
_TESTS = ("erl", "mad", "dclf")
_NAMES = {"L": "L-hat", "G": "G (nearest-neighbour distances)", "F": "F (empty space)",
          "J": "J = (1 - G) / (1 - F)", "g": "g (pair correlation)"}


def _spec(p: Any, rmax: Any, nbins: Any, functions: Sequence[str], eps: Any = None,
          dimxy: Any = None, bandwidth: Any = None, stoyan: Any = 0.15) -> Dict[str, Any]:
    rmax_, nbins_ = lhat_settings(p, rmax, nbins)
    nx = ny = 0
    if dimxy is not None:
        if len(dimxy) != 2:
            raise ValueError("`dimxy` must hold two pixel counts (nx, ny)")
        nx, ny = as_int32(dimxy[0], "dimxy"), as_int32(dimxy[1], "dimxy")
    return {"functions": list(functions), "nbins": nbins_, "rmax": rmax_, "grid": use_grid(),
            "eps": 0.0 if eps is None else as_real(eps, "eps"), "nx": nx, "ny": ny,
            "bandwidth": 0.0 if bandwidth is None else as_real(bandwidth, "bandwidth"),
            "stoyan": as_real(stoyan, "stoyan"), "g_estimator": "km", "f_estimator": "km"}


@dataclass(frozen=True, eq=False)
class SummaryFunction:
    """One summary function of a pattern.

    Attributes
    ----------
    name : str
        "G", "F", "J" or "g".
    t : numpy.ndarray
        The bin ends (those of L-hat).
    estimates : dict of str to numpy.ndarray
        G: "rs" (border), "km" (Kaplan-Meier), "han" (Hanisch); F: "rs",
        "km"; J: "km"; g: "iso" (isotropic correction).
    theo : numpy.ndarray
        The function under the uniform (Poisson) model of the same
        intensity: 1 - exp(-lambda pi t^2) for G and F, 1 for J and g.
    n : int
    rect : tuple of 4 floats
    raster : tuple of 2 ints
        F's raster of test points (nx, ny) (F and J).
    bandwidth : float
        g's Epanechnikov half-width.
    """

    name: str
    t: np.ndarray
    estimates: Dict[str, np.ndarray]
    theo: np.ndarray
    n: int
    rect: Rect
    raster: tuple
    bandwidth: float

    @property
    def value(self) -> np.ndarray:
        """The estimate the tests use: km for G, F and J, iso for g."""
        return self.estimates["km" if self.name in ("G", "F", "J") else "iso"]

    @fill_doc(ax_title=AX_TITLE)
    def plot(self, ax: Optional[Any] = None, title: Optional[str] = None) -> Any:
        """Draw the estimate and the uniform model's curve (matplotlib); returns the Axes.

        {ax_title}
            The title; the function's name by default.
        """
        from hxpp._plot import _axes
        ax = _axes(ax)
        ax.plot(self.t, self.theo, linestyle=(0, (6, 4)), color="0.4",
                label=f"{self.name}, uniform model")
        ax.plot(self.t, self.value, linewidth=2, label=f"{self.name}, estimate")
        ax.set_xlabel("distance t")
        ax.set_ylabel(f"{self.name}(t)")
        ax.set_title(_NAMES[self.name] if title is None else title, fontweight="bold")
        ax.legend(frameon=False)
        return ax

    def __repr__(self) -> str:
        return (f"<SummaryFunction {_NAMES[self.name]} of {self.n} points in {self.rect}: "
                f"{self.t.size} bins, estimates {', '.join(self.estimates)}>")


def _function(d: Dict[str, Any], n: int, rect: Rect) -> SummaryFunction:
    keys = {"G": ("rs", "km", "han"), "F": ("rs", "km"), "J": ("km",), "g": ()}[d["name"]]
    est = {k: d[k] for k in keys}
    if d["name"] == "g":
        est["iso"] = d["value"]
    for a in list(est.values()) + [d["t"], d["theo"]]:
        a.flags.writeable = False
    return SummaryFunction(d["name"], d["t"], est, d["theo"], n, rect, (d["nx"], d["ny"]),
                           d["bandwidth"])


# Parameter texts of the estimators' docstrings.
_PARAMETERS = f"""Parameters
----------
{POINTS}
{RECT}
window : Window, optional
    Instead of `rect`, a window of any shape.
rmax : float, optional
    The largest distance, a quarter of the shorter side by default.
nbins : int
    The number of distance bins (100)."""
_RASTER = """eps : float, optional
    The raster's pixel spacing.
dimxy : tuple of 2 ints, optional
    Instead of `eps`: the raster's pixels (nx, ny)."""
_THREADS = """threads : int, optional
    Threads to use, all cores by default; the same numbers for any count."""
_documented = fill_doc(parameters=_PARAMETERS, raster=_RASTER, threads=_THREADS)


def _estimate(name: str, x: Any, y: Any, rect: Any, window: Any, rmax: Any, nbins: Any,
              threads: Any, **settings: Any) -> SummaryFunction:
    p = as_pattern(x, y, rect, window=window)
    spec = _spec(p, rmax, nbins, [name], **settings)
    d = _hxpp.summary(spec, p.rect, p.x, p.y, threads_arg(threads), native_window(p))[0]
    return _function(d, p.n, p.rect)


@_documented
def gest(x: Any, y: Any = None, *, rect: Optional[RectLike] = None,
         window: Optional[Window] = None, rmax: Optional[float] = None,
         nbins: int = DEFAULT_NBINS, threads: Optional[int] = None) -> SummaryFunction:
    """G, the nearest-neighbour distance distribution: reduced-sample,
    Kaplan-Meier (Baddeley and Gill 1997) and Hanisch estimators, as
    spatstat's Gest computes them.

    {parameters}
    {threads}

    Examples
    --------
    >>> import hxpp
    >>> hxpp.gest(hxpp.datasets.cells()).t.size
    100
    """
    return _estimate("G", x, y, rect, window, rmax, nbins, threads)


@_documented
def fest(x: Any, y: Any = None, *, rect: Optional[RectLike] = None,
         window: Optional[Window] = None, rmax: Optional[float] = None,
         nbins: int = DEFAULT_NBINS, eps: Optional[float] = None,
         dimxy: Optional[Sequence[int]] = None, threads: Optional[int] = None) -> SummaryFunction:
    """F, the empty-space function, from the exact distances of a raster's
    pixel centres (spacing `eps`, or `dimxy` = (nx, ny) pixels; by default
    128 on the longer side) to the nearest point and to the boundary.

    {parameters}
    {raster}
    {threads}

    Examples
    --------
    >>> import hxpp
    >>> hxpp.fest(hxpp.datasets.cells()).t.size
    100
    """
    return _estimate("F", x, y, rect, window, rmax, nbins, threads, eps=eps, dimxy=dimxy)


@_documented
def jest(x: Any, y: Any = None, *, rect: Optional[RectLike] = None,
         window: Optional[Window] = None, rmax: Optional[float] = None,
         nbins: int = DEFAULT_NBINS, eps: Optional[float] = None,
         dimxy: Optional[Sequence[int]] = None, threads: Optional[int] = None) -> SummaryFunction:
    """J = (1 - G) / (1 - F) from the Kaplan-Meier estimates; NaN where F = 1.

    {parameters}
    {raster}
    {threads}

    Examples
    --------
    >>> import hxpp
    >>> hxpp.jest(hxpp.datasets.cells()).t.size
    100
    """
    return _estimate("J", x, y, rect, window, rmax, nbins, threads, eps=eps, dimxy=dimxy)


@_documented
def pcfest(x: Any, y: Any = None, *, rect: Optional[RectLike] = None,
           window: Optional[Window] = None, rmax: Optional[float] = None,
           nbins: int = DEFAULT_NBINS, bandwidth: Optional[float] = None, stoyan: float = 0.15,
           threads: Optional[int] = None) -> SummaryFunction:
    """g, the pair correlation function: Epanechnikov kernel of half-width
    `bandwidth` (default Stoyan's rule stoyan / sqrt(intensity)) with the
    isotropic edge correction of L-hat.

    {parameters}
    bandwidth : float, optional
        The kernel's half-width; by default stoyan / sqrt(intensity).
    stoyan : float
        The constant of Stoyan's rule (0.15).
    {threads}

    Examples
    --------
    >>> import hxpp
    >>> hxpp.pcfest(hxpp.datasets.cells()).t.size
    100
    """
    return _estimate("g", x, y, rect, window, rmax, nbins, threads, bandwidth=bandwidth,
                     stoyan=stoyan)


@dataclass(frozen=True, eq=False)
class SummaryEnvelope:
    """Envelope tests of one or several summary functions.

    Attributes
    ----------
    functions : list of dict
        Per function: "name", "t", "value", "theo", its own global envelope
        "lo", "hi", its pointwise band, "outside", the p-values "p_erl",
        "p_mad", "p_dclf", and with several functions the combined envelope
        "lo_combined", "hi_combined", "outside_combined".
    p_combined : float
        The combined test's p (NaN for one function).
    verdict, detail : str
    p : float
        The p-value the verdict comes from.
    nsim : int
        The number of simulations.
    seed : int
        The master seed.
    model : str
        The model simulated, in words.
    """

    functions: List[Dict[str, Any]]
    p_combined: float
    verdict: str
    detail: str
    p: float
    nsim: int
    seed: int
    model: str

    def summary(self) -> str:
        lines = [f"envelope tests of {', '.join(f['name'] for f in self.functions)} against "
                 f"{self.nsim} simulations of {self.model} (seed {self.seed})"]
        for f in self.functions:
            lines.append(f"{f['name']}: ERL p = {f['p_erl']:.4g}, MAD p = {f['p_mad']:.4g}, "
                         f"DCLF p = {f['p_dclf']:.4g}")
        if np.isfinite(self.p_combined):
            lines.append(f"combined ERL test p = {self.p_combined:.4g}")
        lines.append(f"verdict: {self.verdict}; {self.detail}")
        return "\n".join(lines)

    def plot(self, axes: Optional[Any] = None) -> Any:
        """One panel per function: the curve, the uniform model's curve and
        the (combined) global envelope; returns the Axes.

        Parameters
        ----------
        axes : sequence of matplotlib.axes.Axes, optional
            One a function; a new figure's by default.
        """
        import matplotlib.pyplot as plt
        if axes is None:
            _, axes = plt.subplots(1, len(self.functions), figsize=(4.8 * len(self.functions), 4.2),
                                   squeeze=False)
            axes = axes[0]
        for ax, f in zip(axes, self.functions):
            lo = f.get("lo_combined", f["lo"])
            hi = f.get("hi_combined", f["hi"])
            ok = np.isfinite(lo) & np.isfinite(hi)
            ax.fill_between(f["t"][ok], lo[ok], hi[ok], color="#b8c7e0", linewidth=0,
                            label="global envelope")
            ax.plot(f["t"], f["theo"], linestyle=(0, (6, 4)), color="0.4", label="uniform model")
            ax.plot(f["t"], f["value"], linewidth=2, label="observed")
            ax.set_title(_NAMES[f["name"]])
            ax.set_xlabel("distance t")
        axes[0].legend(frameon=False)
        return axes

    def __repr__(self) -> str:
        return f"<SummaryEnvelope: {self.verdict} (p = {self.p:.4g})>"


def summary_chunk(job: Dict[str, Any], seeds: np.ndarray) -> List[np.ndarray]:
    """The curves of every function of the job for the simulations with these
    seeds, on one thread: the unit of work `summary_envelope` hands to an
    executor (a module-level function of plain arguments, for process pools)."""
    window = job.get("window")
    return _hxpp.summary_curves(job["spec"], job["model"], job["rect"], job["n"], seeds, 0,
                                len(seeds), 1, None, None if window is None else window._native)


def _curves_on(executor: cf.Executor, job: Dict[str, Any], seeds: np.ndarray,
               chunk_size: Optional[int], progress: Any) -> List[np.ndarray]:
    parts = on_executor(executor, len(seeds), chunk_size,
                        lambda c: executor.submit(summary_chunk, job, seeds[c.start:c.stop]),
                        progress)
    return [np.vstack([part[k] for part in parts]) for k in range(len(job["spec"]["functions"]))]


def summary_envelope(x: Any, y: Any = None, *, rect: Optional[RectLike] = None,
                     window: Optional[Window] = None, functions: Sequence[str] = ("L", "G", "F"),
                     rmax: Optional[float] = None, nbins: int = DEFAULT_NBINS, nsim: int = 99,
                     model: str = "uniform", r: Optional[float] = None,
                     c: Optional[float] = None, longrun: bool = True,
                     mean: Optional[float] = None, radius: Optional[float] = None,
                     test: str = "erl", alternative: str = "two-sided", alpha: float = 0.05,
                     rmin: float = 0.0, eps: Optional[float] = None,
                     dimxy: Optional[Sequence[int]] = None, bandwidth: Optional[float] = None,
                     stoyan: float = 0.15, seed: SeedLike = None,
                     rng: Optional[np.random.Generator] = None, threads: Optional[int] = None,
                     executor: Optional[cf.Executor] = None, chunk_size: Optional[int] = None,
                     progress: Optional[Callable[[int, int], Any]] = None) -> SummaryEnvelope:
    """Test the pattern with one or several summary functions against
    `nsim` simulations of a model, every function from the same simulated
    patterns. Each function gets its ERL, MAD and DCLF tests (MAD and DCLF
    from the mean of the simulations, except L against the uniform model);
    with several, the verdict comes from the two-step combined rank test
    (Mrkvicka, Myllymaki and Hahn 2017), whose combined envelopes the
    observed curves leave exactly when its p <= alpha. An int `seed` gives
    the CLI's ``--seed`` and R's ``set.seed``, bit for bit. With `executor`
    the simulations run in chunks of `chunk_size` on it (`summary_chunk`),
    with the same result.

    Parameters
    ----------
    x, y, rect, window
        The points and their study area, as for `lhat_envelope`.
    functions : sequence of str
        The summary functions, of "L", "G", "F", "J" and "g".
    rmax, nbins, nsim, model, r, c, longrun, mean, radius
        As for `lhat_envelope`.
    test, alternative, alpha, rmin
        As for `lhat_envelope`.
    eps, dimxy
        The raster of F and J (see `fest`).
    bandwidth, stoyan
        The kernel of g (see `pcfest`).
    seed, rng, threads, executor, chunk_size, progress
        As for `lhat_envelope`.

    Examples
    --------
    >>> import hxpp
    >>> hxpp.summary_envelope(hxpp.datasets.cells(), nsim=19, seed=1)
    <SummaryEnvelope: regular (p = 0.05)>
    """
    p = as_pattern(x, y, rect, window=window)
    spec = _spec(p, rmax, nbins, functions, eps=eps, dimxy=dimxy, bandwidth=bandwidth,
                 stoyan=stoyan)
    nsim_ = check_count(nsim, "nsim", lower=1, upper=10_000_000)
    mspec = model_spec(check_choice(model, "model", _MODELS), r=r, c=c, mean=mean,
                       radius=radius, longrun=longrun)
    alt = {"two-sided": "two.sided", "two.sided": "two.sided", "less": "less",
           "greater": "greater"}.get(alternative)
    if alt is None:
        raise ValueError("`alternative` must be one of two-sided, less, greater")
    options = {"test": check_choice(test, "test", _TESTS), "alternative": alt,
               "alpha": as_real(alpha, "alpha"), "rmin": as_real(rmin, "rmin")}
    chunk_size = checked_chunk_size(executor, chunk_size)
    progress = progress_arg(progress, "simulations")
    native = native_window(p)
    nthreads = threads_arg(threads)
    # Every argument is checked before the first draw.
    _hxpp.summary_curves(spec, mspec, p.rect, p.n, [], 0, 0, 1, None, native)
    master = seed_of(seed, rng)
    seeds = _hxpp.simulation_seeds(master, nsim_)
    if executor is None:
        curves = _hxpp.summary_curves(spec, mspec, p.rect, p.n, seeds, 0, nsim_, nthreads,
                                      progress, native)
    else:
        job = {"spec": spec, "model": mspec, "rect": p.rect, "n": p.n, "window": p.window}
        curves = _curves_on(executor, job, seeds, chunk_size, progress)
    d = _hxpp.summary_tests(spec, mspec, p.rect, p.x, p.y, curves, options, nthreads, native)
    return SummaryEnvelope(d["functions"], d["p_combined"], d["verdict"], d["detail"], d["p"],
                           nsim_, master, d["model"])
