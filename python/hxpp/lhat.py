"""L-hat: the edge-corrected K-function estimate in its square-root form."""

from __future__ import annotations

import warnings
from dataclasses import dataclass
from typing import Any, Optional

import numpy as np

from hxpp import _hxpp
from hxpp._checks import as_int32, as_real
from hxpp._docs import AX_TITLE, POINTS, fill_doc
from hxpp._options import threads_arg, use_grid
from hxpp._progress import ProgressLike, progress_arg
from hxpp.pattern import Pattern, Rect, RectLike, as_pattern, native_window
from hxpp.window import Window

DEFAULT_NBINS: int = _hxpp.default_nbins


@dataclass(frozen=True, eq=False)
class LHat:
    """L-hat of a pattern, as `lhat` returns it.

    Attributes
    ----------
    t : numpy.ndarray
        The bin ends, ``t_b = (b + 1) / (nbins / rmax)``, for the bins used.
    lhat : numpy.ndarray
        L-hat at each t. Under complete spatial randomness L(t) = t; above t
        means more close pairs than uniform (clustering), below fewer
        (regularity).
    dmin : float
        The smallest pair distance; `rmax` when no pair is closer than
        `rmax` (see `any_pair`).
    maxdev : float
        The largest ``|L-hat(t) - t|`` over the bins used.
    rmax : float
        The distance limit.
    nbins : int
        The bins asked for; fewer are used when `rmax` exceeds half the
        rectangle's diagonal.
    n : int
        The number of points.
    rect : tuple of 4 floats
        The rectangle, or the window's bounding box.
    """

    t: np.ndarray
    lhat: np.ndarray
    dmin: float
    maxdev: float
    rmax: float
    nbins: int
    n: int
    rect: Rect

    @property
    def any_pair(self) -> bool:
        """False when no pair is closer than `rmax` (`dmin` is then `rmax`)."""
        return self.dmin < self.rmax

    @fill_doc(ax_title=AX_TITLE)
    def plot(self, ax: Optional[Any] = None, title: Optional[str] = None) -> Any:
        """Draw L-hat against t with the line L = t (matplotlib); returns the Axes.

        {ax_title}
            The title; "L-hat" by default.

        >>> import hxpp, matplotlib
        >>> matplotlib.use("Agg")
        >>> hxpp.lhat(hxpp.datasets.cells()).plot().get_title()
        'L-hat'
        """
        from hxpp._plot import plot_lhat
        return plot_lhat(self, ax=ax, title=title)

    def __repr__(self) -> str:
        pair = (f"smallest pair distance {self.dmin:.6g}" if self.any_pair
                else "no pair closer than rmax")
        return (f"<LHat of {self.n} points in {self.rect}: {self.t.size} bins up to "
                f"{self.rmax:.6g}; {pair}; largest |L-hat - t| {self.maxdev:.6g}>")


def lhat_settings(p: Pattern, rmax: Any, nbins: Any) -> tuple[float, int]:
    """rmax (default: a quarter of the shorter side) and nbins as the compiled
    layer takes them; it checks their ranges."""
    r = _hxpp.default_rmax(p.rect) if rmax is None else as_real(rmax, "rmax")
    return r, as_int32(nbins, "nbins")


def announce_time(p: Pattern, rmax: float, nbins: int, threads: int, estimates: int = 1) -> None:
    """Before work expected to take more than a minute (`estimates` L-hats of
    the pattern's size), a warning with the expected time and how to shorten
    it."""
    text = _hxpp.lhat_notice(p.rect, p.n, nbins, rmax, use_grid(), threads, estimates,
                             native_window(p))
    if text:
        warnings.warn(text, RuntimeWarning, stacklevel=3)


def estimate(p: Pattern, rmax: float, nbins: int, threads: int, progress: Any = None) -> LHat:
    d = _hxpp.lhat(p.rect, p.x, p.y, nbins, rmax, use_grid(), threads, native_window(p),
                   progress)
    for a in (d["t"], d["lhat"]):
        a.flags.writeable = False
    return LHat(d["t"], d["lhat"], d["dmin"], d["maxdev"], d["rmax"], nbins, p.n, p.rect)


@fill_doc(points=POINTS)
def lhat(x: Any, y: Any = None, *, rect: Optional[RectLike] = None,
         window: Optional[Window] = None, rmax: Optional[float] = None,
         nbins: int = DEFAULT_NBINS, threads: Optional[int] = None,
         progress: ProgressLike = None) -> LHat:
    """L-hat of a pattern: the K-function estimate with isotropic edge
    correction, as ``sqrt(K-hat / pi)``.

    The pair factor is 2 / n^2, where spatstat's ``Lest`` (isotropic) has
    2 / (n (n - 1)): this L-hat is ``Lest``'s times ``sqrt((n - 1) / n)``
    (0.98802 for cells, n = 42, at every t with pairs), and a pair exactly
    at a bin end t counts from the next bin on (d < t; ``Lest``: d <= t).
    Under the uniform model its mean is therefore about
    ``sqrt((n - 1) / n) t``, lower at small t (see `lhat_envelope`).
    When ``nbins / rmax`` would round the last bin away, rmax is raised to
    the smallest double that keeps it; the result's `rmax` is the one used.

    Parameters
    ----------
    {points}
    rect : tuple of 4 floats, optional
        The rectangle ``(xl, xu, yl, yu)``; taken from a `Pattern` when not
        given. Every point must lie in it.
    window : Window, optional
        Instead of `rect`, a window of any shape: the edge correction then
        uses the arcs of the circles inside the window.
    rmax : float, optional
        The distance limit, > 0; a quarter of the shorter side of the
        rectangle (or of the window's bounding box) by default.
    nbins : int
        The number of distance bins, 1 to 10^6 (100 by default, as in the
        CLI and the R package).
    threads : int, optional
        Threads to use, all cores by default; the result is the same, bit
        for bit, for any count.
    progress : bool or callable, optional
        True: a tqdm bar; a callable: ``progress(done, total)`` in pairs of
        points (rows of points for large patterns), False from it stops the
        call. Ctrl-C stops it in any case (``KeyboardInterrupt``); see
        ``hxpp._progress``.

    Returns
    -------
    LHat

    Raises
    ------
    TypeError, ValueError
        For points, a rectangle or settings that are not usable; the message
        names the argument.

    Warns
    -----
    RuntimeWarning
        Before work expected to take more than about a minute (estimated
        from the number of points, `rmax`, the region and the threads): how
        long, and how to make it faster (a smaller `rmax`; the grid form's
        rule). The estimate is rough: it tells a minute from an hour.

    Examples
    --------
    >>> import hxpp
    >>> l = hxpp.lhat(hxpp.datasets.cells())
    >>> l.t[-1], l.lhat.size
    (0.25, 100)
    """
    p = as_pattern(x, y, rect, window=window)
    r, k = lhat_settings(p, rmax, nbins)
    announce_time(p, r, k, threads_arg(threads))
    return estimate(p, r, k, threads_arg(threads), progress_arg(progress, "L-hat"))
