"""Pattern simulation: uniform, sequential inhibition, Strauss and cluster.

Uniform, inhibition and Strauss patterns come from R's Mersenne Twister
seeded as ``set.seed(seed)``: ``sim_uniform(n, seed=S)`` is R's
``set.seed(S); sim_uniform(n)`` and the CLI's
``hxpp simulate uniform --n N --seed S``, bit for bit. Cluster patterns come
from the library's built-in generator, started at state `seed` (R:
``ppseeds(S); sim_cluster(...)``; the CLI: ``--seed S``).
"""

from __future__ import annotations

from typing import Any, Optional

import numpy as np

from hxpp import _hxpp
from hxpp._checks import as_optional_real, check_count, check_flag, check_rect
from hxpp._docs import PROGRESS_POINTS, fill_doc
from hxpp._options import use_grid
from hxpp._progress import ProgressLike, progress_arg
from hxpp._seeds import SeedLike, seed_of
from hxpp.pattern import UNIT_SQUARE, Pattern, RectLike, as_pattern
from hxpp.window import Window

Progress = ProgressLike


def model_spec(model: str, r: Any = None, c: Any = None, mean: Any = None, radius: Any = None,
               longrun: Any = True) -> dict:
    """A model with its parameters as the compiled layer takes it (a plain,
    picklable dict); the layer checks the values."""
    if not isinstance(model, str):
        raise TypeError("`model` must be a string")
    return {"kind": model, "r": as_optional_real(r, "r"), "c": as_optional_real(c, "c"),
            "mean": as_optional_real(mean, "mean"), "radius": as_optional_real(radius, "radius"),
            "longrun": check_flag(longrun, "longrun")}


def _simulate(spec: dict, n: Any, rect: Optional[RectLike], window: Optional[Window],
              seed: SeedLike, rng: Any, progress: Progress) -> Pattern:
    count = check_count(n, "n")
    report = progress_arg(progress, "simulating")
    if window is not None:
        if not isinstance(window, Window):
            raise TypeError("`window` must be a Window")
        if rect is not None:
            raise TypeError("`rect` must not be given with `window`")
        s = seed_of(seed, rng)
        x, y = _hxpp.simulate(spec, window.rect, count, s, use_grid(), report, window._native)
        return Pattern(x, y, window=window, seed=s)
    bounds = check_rect(UNIT_SQUARE if rect is None else rect)
    s = seed_of(seed, rng)
    x, y = _hxpp.simulate(spec, bounds, count, s, use_grid(), report, None)
    return Pattern(x, y, bounds, seed=s)


_WHERE_DOC = """rect : tuple of 4 floats, optional
    ``(xl, xu, yl, yu)``, the unit square by default.
window : Window, optional
    Instead of `rect`, a window of any shape: each point is drawn in its
    bounding box until it lies inside."""

_SEED_DOC = """seed : int, numpy.random.Generator or None
    An int gives the numbers of R's ``set.seed(seed)`` and the CLI's
    ``--seed``. A Generator supplies one seed by a single draw (the result
    is reproducible from the Generator's state, but is not R's); None
    draws a fresh seed. The seed used is the result's ``seed``.
rng : numpy.random.Generator, optional
    Instead of `seed`: the Generator that supplies the seed (not R's
    numbers).
progress : bool or callable, optional
    True: a tqdm bar; a callable: ``progress(done, total)`` in points
    (steps of a Strauss chain); False from it stops the call, as Ctrl-C
    does (``KeyboardInterrupt``)."""


_documented = fill_doc(where=_WHERE_DOC, seed=_SEED_DOC)


@_documented
def sim_uniform(n: int, *, rect: Optional[RectLike] = None, window: Optional[Window] = None,
                seed: SeedLike = None, rng: Optional[np.random.Generator] = None,
                progress: Progress = None) -> Pattern:
    """n independent uniform points in a rectangle.

    Parameters
    ----------
    n : int
        The number of points, >= 0.
    {where}
    {seed}

    Returns
    -------
    Pattern

    Examples
    --------
    >>> import hxpp
    >>> p = hxpp.sim_uniform(3, seed=1)
    >>> p.seed, p.x.round(4).tolist()
    (1, [0.2655, 0.5729, 0.2017])
    """
    return _simulate(model_spec("uniform"), n, rect, window, seed, rng, progress)


@_documented
def sim_inhibition(n: int, *, r: float, rect: Optional[RectLike] = None,
                   window: Optional[Window] = None, seed: SeedLike = None,
                   rng: Optional[np.random.Generator] = None,
                   progress: Progress = None) -> Pattern:
    """Simple sequential inhibition: n points placed one after another, each
    uniform among the places at least r from every earlier point.

    Parameters
    ----------
    n : int
        The number of points, >= 0.
    r : float
        The inhibition distance, >= 0. Discs of diameter r may cover at most
        45% of the rectangle (grown by r / 2 on every side): beyond that
        sequential placement all but stalls, and the call is refused.
    {where}
    {seed}

    Returns
    -------
    Pattern

    Examples
    --------
    >>> import hxpp
    >>> p = hxpp.sim_inhibition(50, r=0.05, seed=1)
    >>> bool(hxpp.lhat(p).dmin >= 0.05)
    True
    """
    return _simulate(model_spec("inhibition", r=r), n, rect, window, seed, rng, progress)


@_documented
def sim_strauss(n: Optional[int] = None, *, c: float, r: float,
                rect: Optional[RectLike] = None, window: Optional[Window] = None,
                start: Any = None, longrun: bool = True, seed: SeedLike = None,
                rng: Optional[np.random.Generator] = None, progress: Progress = None) -> Pattern:
    """A Strauss pattern of n points by repeated single-point replacement.

    Parameters
    ----------
    n : int, optional
        The number of points, >= 0; with `start`, it may be left out (and
        must otherwise equal the number of points of `start`).
    c : float
        The interaction parameter in [0, 1]: 1 is uniform, 0 a hard core of
        distance r.
    r : float
        The interaction radius, >= 0.
    {where}
        With `start`: its rectangle by default.
    start : Pattern or array_like, optional
        The chain's starting pattern; by default n uniform points drawn first
        from the same stream.
    longrun : bool
        40 n replacement steps (the default, as in the CLI and the R
        package); False: 4 n.
    {seed}

    Returns
    -------
    Pattern

    Examples
    --------
    >>> import hxpp
    >>> p = hxpp.sim_strauss(100, c=0.2, r=0.05, seed=1)
    >>> p.n, p.seed
    (100, 1)
    """
    spec = model_spec("strauss", r=r, c=c, longrun=longrun)
    if start is None:
        if n is None:
            raise TypeError("`n` is needed without `start`")
        return _simulate(spec, n, rect, window, seed, rng, progress)
    if window is not None or isinstance(start, Pattern) and start.window is not None:
        raise ValueError("`start` is not supported in a window: the chain starts from uniform"
                         " points there")
    if rect is None and not isinstance(start, Pattern):
        rect = UNIT_SQUARE
    p = as_pattern(start, None, rect, name="start")
    if n is not None and check_count(n, "n") != p.n:
        raise ValueError("`n` must equal the number of points of `start`")
    s = seed_of(seed, rng)
    x, y = _hxpp.strauss_chain(spec, p.rect, p.x, p.y, s, use_grid(),
                               progress_arg(progress, "simulating"))
    return Pattern(x, y, p.rect, seed=s, crs=p.crs)


@_documented
@fill_doc(progress=PROGRESS_POINTS)
def sim_cluster(n: int, *, mean: float, radius: float, rect: Optional[RectLike] = None,
                window: Optional[Window] = None, seed: SeedLike = None,
                rng: Optional[np.random.Generator] = None,
                progress: Progress = None) -> Pattern:
    """A Poisson cluster pattern of n points in a rectangle, from the
    library's built-in generator (in single precision).

    Parameters
    ----------
    n : int
        The number of points, >= 0.
    mean : float
        The mean number of parents, in (0, 80], with a parent count between
        1 and n reachable.
    radius : float
        The radius of a cluster, >= 0.
    {where}
    seed : int, numpy.random.Generator or None
        The built-in generator's starting state: an int from 1 to
        2147483646 is the state itself, as R's ``ppseeds(seed)``; any other
        32-bit int is mapped into that range as the CLI's ``--seed`` maps
        it. A Generator or None draw a seed. The seed used is the result's
        ``seed``.
    rng : numpy.random.Generator, optional
        Instead of `seed`: the Generator that supplies the seed.
    {progress}

    Returns
    -------
    Pattern

    Examples
    --------
    >>> import hxpp
    >>> p = hxpp.sim_cluster(60, mean=5, radius=0.05, seed=7)
    >>> p.n, p.seed
    (60, 7)
    """
    return _simulate(model_spec("cluster", mean=mean, radius=radius), n, rect, window, seed, rng,
                     progress)
