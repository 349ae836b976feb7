"""Point in polygon for whole arrays of points."""

from __future__ import annotations

from typing import Any, Optional

import numpy as np

from hxpp import _hxpp
from hxpp._checks import arg_error, as_vertices
from hxpp._docs import POINTS, PROGRESS_POINTS, fill_doc
from hxpp._options import threads_arg
from hxpp._progress import ProgressLike, progress_arg
from hxpp.pattern import pattern_xy
from hxpp.window import Window


def as_polygon(poly: Any) -> tuple[np.ndarray, np.ndarray]:
    """The vertex coordinates of a polygon given as an ``(m, 2)`` array."""
    vx, vy = as_vertices(poly, "poly")
    if vx.size < 3:
        raise arg_error("poly", "must have at least 3 vertices")
    return vx, vy


@fill_doc(points=POINTS, progress=PROGRESS_POINTS)
def in_polygon(x: Any, y: Any = None, *, poly: Any, threads: Optional[int] = None,
               progress: ProgressLike = None) -> np.ndarray:
    """Whether points lie inside a polygon.

    Parameters
    ----------
    {points}
    poly : array_like or Window
        The polygon's vertices in order, an ``(m, 2)`` array, ``m >= 3``; it
        is closed from the last vertex back to the first. A `Window` is
        taken as `Window.contains` takes points (its boundary inside), on
        one thread.
    threads : int, optional
        Threads to use for a polygon; all cores by default. The answer is the
        same for any count.
    {progress}

    Returns
    -------
    numpy.ndarray of bool
        One entry a point: True inside, False outside, as the library's
        ``W_point_in_polygon`` decides (points on an edge fall on one side by
        its rule).

    Examples
    --------
    >>> import hxpp
    >>> hxpp.in_polygon([0.2, 0.9], [0.2, 0.9], poly=[[0, 0], [1, 0], [0, 1]]).tolist()
    [True, False]
    """
    px, py = pattern_xy(x, y)
    if isinstance(poly, Window):
        return poly._native.inside(px, py, progress_arg(progress, "in polygon"))
    vx, vy = as_polygon(poly)
    return _hxpp.points_in_polygon(px, py, vx, vy, threads_arg(threads),
                                   progress_arg(progress, "in polygon")).astype(bool)
