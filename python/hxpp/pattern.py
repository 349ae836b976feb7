"""Point patterns in a rectangle, as the package takes and returns them."""

from __future__ import annotations

from typing import Any, Iterator, Optional, Sequence, Tuple, Union

import numpy as np

from hxpp._checks import INT32_MAX, INT32_MIN, arg_error, as_coordinates, check_count, check_rect
from hxpp._docs import AX_TITLE, fill_doc
from hxpp.gis import as_crs, common_crs, crs_label, geo_points, is_geo
from hxpp.window import Window

Rect = Tuple[float, float, float, float]
RectLike = Union[Rect, Sequence[float], np.ndarray]
UNIT_SQUARE: Rect = (0.0, 1.0, 0.0, 1.0)


class Pattern:
    """A planar point pattern in a rectangle or in a window of any shape.

    Parameters
    ----------
    x, y : array_like
        Coordinates, one entry a point; or `x` an ``(n, 2)`` array of points
        and `y` left out (``Pattern(xy, rect)`` takes the second argument as
        the rectangle); or `x` a GeoSeries or GeoDataFrame of Point/MultiPoint
        geometries (`hxpp.gis`) and no `y`.
    rect : tuple of 4 floats, optional
        The rectangle ``(xl, xu, yl, yu)``; every point lies in it (boundary
        included).
    window : Window, optional
        Instead of `rect`: a window of any shape holding every point.
    seed : int, optional
        The seed a simulation drew the pattern from (the ``sim_*`` functions
        set it); None for other patterns.
    crs : optional
        The CRS, as pyproj takes it; by default the GeoSeries's or the
        window's. Points and window in different CRSs are refused, and so
        is a geographic CRS.

    Attributes
    ----------
    x, y : numpy.ndarray
        Read-only float64 coordinates.
    rect : tuple of 4 floats
        The rectangle, or the window's bounding box.
    window : Window or None
    seed : int or None
    crs : pyproj.CRS or None
    points : numpy.ndarray
        The coordinates as an ``(n, 2)`` array (a copy).

    Notes
    -----
    The package's functions take a `Pattern` wherever they take points, and
    then use its rectangle or window unless another is given. A pattern
    acts as its ``(n, 2)`` array of points: ``np.asarray(p)``, ``len(p)``,
    iteration over its points and ``p[i]`` (a point); a slice or an index
    array gives the pattern of those points in the same region.

    Examples
    --------
    >>> import numpy as np, hxpp
    >>> p = hxpp.Pattern(np.array([[0.1, 0.2], [0.5, 0.5], [0.9, 0.3]]), (0, 1, 0, 1))
    >>> len(p), np.asarray(p).shape, p[1].tolist()
    (3, (3, 2), [0.5, 0.5])
    >>> p[:2]
    Pattern(2 points in rect=(0.0, 1.0, 0.0, 1.0))
    """

    __slots__ = ("x", "y", "rect", "window", "seed", "crs")

    def __init__(self, x: Any, y: Any = None, rect: Optional[RectLike] = None, *,
                 window: Optional[Window] = None, seed: Optional[int] = None,
                 crs: Any = None):
        if rect is None and y is not None and (is_geo(x) or np.ndim(x) == 2):
            rect, y = y, None  # Pattern(xy, rect)
        px, py, own = points_and_crs(x, y)
        own = common_crs(as_crs(crs, "crs"), own, "crs")
        r, w = study_area(px, py, rect, window, "x")
        for name, v in (("x", px), ("y", py)):
            v = v.copy()
            v.flags.writeable = False
            object.__setattr__(self, name, v)
        object.__setattr__(self, "rect", r)
        object.__setattr__(self, "window", w)
        object.__setattr__(self, "seed", None if seed is None else
                           check_count(seed, "seed", lower=INT32_MIN, upper=INT32_MAX))
        object.__setattr__(self, "crs", common_crs(own, None if w is None else w.crs))

    def __setattr__(self, name: str, value: Any) -> None:
        raise AttributeError("Pattern is immutable")

    def __len__(self) -> int:
        return self.x.shape[0]

    def __array__(self, dtype: Any = None, copy: Any = None) -> np.ndarray:
        a = self.points
        return a if dtype is None else a.astype(dtype)

    def __iter__(self) -> Iterator[np.ndarray]:
        return iter(self.points)

    def __getitem__(self, index: Any) -> Any:
        if isinstance(index, (int, np.integer)):
            return self.points[index]
        x, y = self.x[index], self.y[index]
        if self.window is not None:
            return Pattern(x, y, window=self.window, crs=self.crs)
        return Pattern(x, y, self.rect, crs=self.crs)

    @fill_doc(ax_title=AX_TITLE)
    def plot(self, ax: Optional[Any] = None, title: Optional[str] = None) -> Any:
        """Draw the points in their rectangle or window (matplotlib);
        returns the Axes.

        {ax_title}
            The title; the number of points by default.

        >>> import hxpp, matplotlib
        >>> matplotlib.use("Agg")
        >>> hxpp.datasets.redwood().plot().get_title()
        '62 points'
        """
        from hxpp._plot import plot_pattern
        return plot_pattern(self, ax=ax, title=title)

    @property
    def n(self) -> int:
        """The number of points."""
        return self.x.shape[0]

    @property
    def points(self) -> np.ndarray:
        return np.column_stack((self.x, self.y))

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, Pattern):
            return NotImplemented
        return (self.rect == other.rect and self.window == other.window
                and self.crs == other.crs
                and np.array_equal(self.x, other.x) and np.array_equal(self.y, other.y))

    __hash__ = None  # type: ignore[assignment]

    def __repr__(self) -> str:
        where = f"window={self.window!r}" if self.window is not None else f"rect={self.rect}"
        seed = "" if self.seed is None else f", seed {self.seed}"
        crs = "" if self.crs is None or self.window is not None else f", {crs_label(self.crs)}"
        return f"Pattern({self.n} points in {where}{crs}{seed})"

    def to_geodataframe(self) -> Any:
        """The points as a geopandas GeoDataFrame of Point geometries, in the
        pattern's CRS."""
        from hxpp.gis import to_geodataframe
        return to_geodataframe(self)

    def __reduce__(self):
        return (_rebuild, (np.array(self.x), np.array(self.y), self.rect, self.window, self.seed,
                           self.crs))


def _rebuild(x: np.ndarray, y: np.ndarray, rect: Rect, window: Optional[Window],
             seed: Optional[int] = None, crs: Any = None) -> Pattern:
    return (Pattern(x, y, window=window, seed=seed, crs=crs) if window is not None
            else Pattern(x, y, rect, seed=seed, crs=crs))


def study_area(px: np.ndarray, py: np.ndarray, rect: Optional[RectLike],
               window: Optional[Window], name: str) -> Tuple[Rect, Optional[Window]]:
    """The rectangle (the window's box) and the window of points that must
    lie in them; raises naming the argument `name` otherwise."""
    if window is None:
        if rect is None:
            raise arg_error("rect", "is missing: give the rectangle as (xl, xu, yl, yu)",
                            TypeError)
        r = check_rect(rect)
        check_inside(px, py, r, name)
        return r, None
    if not isinstance(window, Window):
        raise arg_error("window", "must be a Window", TypeError)
    if rect is not None:
        raise arg_error("rect", "must not be given with `window`", TypeError)
    out = int((~window.contains(px, py)).sum())
    if out:
        raise arg_error(name, f"has {out} of {len(px)} points outside `window` "
                              "(its boundary counts as inside)")
    return window.rect, window


def native_window(p: "Pattern") -> Any:
    """The compiled window of a pattern, None in a rectangle."""
    return None if p.window is None else p.window._native


def check_inside(px: np.ndarray, py: np.ndarray, r: Rect, name: str) -> None:
    if ((px < r[0]) | (px > r[1]) | (py < r[2]) | (py > r[3])).any():
        raise arg_error(name, "has points outside `rect`")


def pattern_xy(x: Any, y: Any = None, name: str = "x") -> Tuple[np.ndarray, np.ndarray]:
    """The coordinates of points given as a Pattern, x and y vectors, an
    ``(n, 2)`` array, or a geopandas GeoSeries or GeoDataFrame of points."""
    px, py, _ = points_and_crs(x, y, name)
    return px, py


def points_and_crs(x: Any, y: Any = None, name: str = "x") -> Tuple[np.ndarray, np.ndarray, Any]:
    """pattern_xy's coordinates with the CRS they state (None for arrays)."""
    if is_geo(x):
        if y is not None:
            raise arg_error("y", f"must not be given with a geopandas `{name}`", TypeError)
        return geo_points(x, name)
    if isinstance(x, Pattern):
        if y is not None:
            raise arg_error("y", "must not be given with a Pattern", TypeError)
        return x.x, x.y, x.crs
    return (*_xy(x, y, name), None)


def _xy(x: Any, y: Any, name: str) -> Tuple[np.ndarray, np.ndarray]:
    if y is not None:
        px = as_coordinates(x, name)
        py = as_coordinates(y, "y")
        if px.shape != py.shape:
            raise arg_error("y", f"must have the same length as `{name}`")
        return px, py
    a = np.asarray(x)
    if a.shape == (0,):  # no points, given as an empty sequence
        a = a.reshape(0, 2)
    if a.ndim != 2 or a.shape[1] != 2:
        raise arg_error(name, "must be a Pattern, x and y vectors, an (n, 2) array, or a"
                        " GeoSeries of points"
                        f" (got shape {a.shape})")
    return as_coordinates(a[:, 0], name), as_coordinates(a[:, 1], name)


def as_pattern(x: Any, y: Any = None, rect: Optional[RectLike] = None, name: str = "x",
               window: Optional[Window] = None) -> Pattern:
    """A Pattern from the ways the package's functions take points; the
    rectangle or window from `rect` or `window`, else from a Pattern given
    as `x`."""
    if rect is None and window is None:
        if not isinstance(x, Pattern):
            raise arg_error("rect", "is missing: give the rectangle as (xl, xu, yl, yu)",
                            TypeError)
        return x
    px, py, crs = points_and_crs(x, y, name)
    if window is not None and isinstance(window, Window):
        crs = common_crs(crs, window.crs, name)
    r, w = study_area(px, py, rect, window, name)
    return Pattern(px, py, window=w, crs=crs) if w is not None else Pattern(px, py, r, crs=crs)
