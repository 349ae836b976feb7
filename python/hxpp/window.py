"""Study regions of any shape."""

from __future__ import annotations

from typing import Any, Sequence, Tuple

import numpy as np

from hxpp import _hxpp
from hxpp._checks import arg_error, as_vertices, check_rect
from hxpp.gis import as_crs, common_crs, crs_label, geo_window, is_geo


def _rings(rings: Any) -> list:
    # One (m, 2) array, or a sequence of them (of equal or differing lengths).
    try:
        a = np.asarray(rings, dtype=np.float64)
    except (TypeError, ValueError):
        return [as_vertices(r, "window") for r in rings]
    if a.ndim == 2:
        return [as_vertices(a, "window")]
    if a.ndim == 3:
        return [as_vertices(r, "window") for r in a]
    raise arg_error("window", "must be a ring of vertices (an (m, 2) array) or a sequence of rings")


class Window:
    """A study region of any shape: one or more closed rings of vertices.

    A point lies inside when it lies inside an odd number of rings, each
    decided as `in_polygon` decides it: a ring inside a ring is a hole (a
    plot with a pond cut out), separate rings are islands. Rings must not
    cross one another or themselves; they may touch at vertices.

    Parameters
    ----------
    rings : array_like or sequence of array_like, or a shapely/geopandas region
        One ``(m, 2)`` array of vertices (a single ring), or a sequence of
        them; each ring is closed from its last vertex back to its first (a
        repeated first vertex at the end is dropped). Or a shapely Polygon
        or MultiPolygon, or a GeoSeries/GeoDataFrame of them (`hxpp.gis`):
        their rings, holes included, geometries that touch or overlap
        united, each ring taken counter-clockwise.
    crs : optional
        The coordinate reference system, as pyproj takes it ("EPSG:32633");
        by default a GeoSeries's own. A geographic CRS (degrees) is refused.

    Attributes
    ----------
    rings : tuple of numpy.ndarray
        The rings as ``(m, 2)`` arrays.
    area : float
        The area the rings enclose.
    rect : tuple of 4 floats
        The bounding box ``(xl, xu, yl, yu)``; the distance limits and the
        models' checks refer to it.
    crs : pyproj.CRS or None
        The CRS; distances are in its unit.

    Notes
    -----
    L-hat in a window uses the isotropic correction with the circle's arc
    inside the window, so a rectangle given as a window gives the
    rectangle's L-hat to rounding (not bit for bit: use the rectangle
    there). Simulations draw each point in the bounding box until it lies
    inside.
    """

    __slots__ = ("_native", "_crs")

    def __init__(self, rings: Any, crs: Any = None):
        own = None
        if is_geo(rings):
            rings, own = geo_window(rings)
        parts = _rings(rings)
        if not parts:
            raise arg_error("window", "needs at least one ring")
        x = np.concatenate([p[0] for p in parts])
        y = np.concatenate([p[1] for p in parts])
        object.__setattr__(self, "_native", _hxpp.Window(x, y, [p[0].size for p in parts]))
        object.__setattr__(self, "_crs", common_crs(as_crs(crs, "crs"), own, "crs"))

    @classmethod
    def from_rect(cls, rect: Sequence[float], crs: Any = None) -> "Window":
        """The rectangle `rect` ``(xl, xu, yl, yu)`` as a window (xl < xu and
        yl < yu; a reversed rectangle is refused), in the CRS `crs` (as for
        `Window`).

        >>> import hxpp
        >>> hxpp.Window.from_rect((0, 2, 0, 1)).area
        2.0
        """
        xl, xu, yl, yu = check_rect(rect)
        return cls([(xl, yl), (xu, yl), (xu, yu), (xl, yu)], crs=crs)

    def __setattr__(self, name: str, value: Any) -> None:
        raise AttributeError("Window is immutable")

    @property
    def rings(self) -> Tuple[np.ndarray, ...]:
        w = self._native
        ends = np.cumsum(w.len)
        xy = np.column_stack((w.x, w.y))
        return tuple(np.split(xy, ends[:-1]))

    @property
    def crs(self) -> Any:
        return self._crs

    @property
    def area(self) -> float:
        return self._native.area

    @property
    def rect(self) -> Tuple[float, float, float, float]:
        return tuple(self._native.box)

    def contains(self, x: Any, y: Any = None) -> Any:
        """Whether points lie inside (their boundary counts as inside): a
        bool array, one entry a point, for x and y arrays or an ``(n, 2)``
        array; a bool for one point given as two numbers.

        >>> import hxpp
        >>> w = hxpp.Window([[0, 0], [2, 0], [0, 2]])
        >>> w.contains(0.5, 0.5), w.contains([0.5, 1.9], [0.5, 1.9]).tolist()
        (True, [True, False])
        """
        from hxpp.pattern import pattern_xy
        if y is not None and np.ndim(x) == 0 and np.ndim(y) == 0:
            px, py = pattern_xy(np.atleast_1d(x), np.atleast_1d(y))
            return bool(self._native.inside(px, py)[0])
        px, py = pattern_xy(x, y)
        return self._native.inside(px, py)

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, Window):
            return NotImplemented
        a, b = self._native, other._native
        return (np.array_equal(a.len, b.len) and np.array_equal(a.x, b.x)
                and np.array_equal(a.y, b.y) and self._crs == other._crs)

    __hash__ = None  # type: ignore[assignment]

    def __reduce__(self):
        return (Window, (list(self.rings), self._crs))

    def __repr__(self) -> str:
        w = self._native
        crs = "" if self._crs is None else f", {crs_label(self._crs)}"
        return (f"Window({len(w.len)} ring(s), {w.x.size} vertices, area {w.area:.6g}, "
                f"box {self.rect}{crs})")
