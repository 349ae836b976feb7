"""Point patterns in a rectangle, as the package takes and returns them."""

from __future__ import annotations

from typing import Any, Optional, Sequence, Tuple, Union

import numpy as np

from hxpp._checks import arg_error, as_coordinates, check_rect

Rect = Tuple[float, float, float, float]
RectLike = Union[Rect, Sequence[float], np.ndarray]
UNIT_SQUARE: Rect = (0.0, 1.0, 0.0, 1.0)


class Pattern:
    """A planar point pattern in a rectangle.

    Parameters
    ----------
    x, y : array_like
        Coordinates, one entry a point.
    rect : tuple of 4 floats
        The rectangle ``(xl, xu, yl, yu)``; every point lies in it (boundary
        included).

    Attributes
    ----------
    x, y : numpy.ndarray
        Read-only float64 coordinates.
    rect : tuple of 4 floats
    points : numpy.ndarray
        The coordinates as an ``(n, 2)`` array (a copy).

    Notes
    -----
    The package's functions take a `Pattern` wherever they take points, and
    then use its rectangle unless another is given.
    """

    __slots__ = ("x", "y", "rect")

    def __init__(self, x: Any, y: Any, rect: RectLike):
        px, py = pattern_xy(x, y)
        r = check_rect(rect)
        check_inside(px, py, r, "x")
        for name, v in (("x", px), ("y", py)):
            v = v.copy()
            v.flags.writeable = False
            object.__setattr__(self, name, v)
        object.__setattr__(self, "rect", r)

    def __setattr__(self, name: str, value: Any) -> None:
        raise AttributeError("Pattern is immutable")

    def __len__(self) -> int:
        return self.x.shape[0]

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
        return (self.rect == other.rect and np.array_equal(self.x, other.x)
                and np.array_equal(self.y, other.y))

    __hash__ = None  # type: ignore[assignment]

    def __repr__(self) -> str:
        return f"Pattern({self.n} points in rect={self.rect})"

    def __reduce__(self):
        return (Pattern, (np.array(self.x), np.array(self.y), self.rect))


def check_inside(px: np.ndarray, py: np.ndarray, r: Rect, name: str) -> None:
    if ((px < r[0]) | (px > r[1]) | (py < r[2]) | (py > r[3])).any():
        raise arg_error(name, "has points outside `rect`")


def pattern_xy(x: Any, y: Any = None, name: str = "x") -> Tuple[np.ndarray, np.ndarray]:
    """The coordinates of points given as a Pattern, x and y vectors, or an
    ``(n, 2)`` array."""
    if isinstance(x, Pattern):
        if y is not None:
            raise arg_error("y", "must not be given with a Pattern", TypeError)
        return x.x, x.y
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
        raise arg_error(name, "must be a Pattern, x and y vectors, or an (n, 2) array"
                        f" (got shape {a.shape})")
    return as_coordinates(a[:, 0], name), as_coordinates(a[:, 1], name)


def as_pattern(x: Any, y: Any = None, rect: Optional[RectLike] = None,
               name: str = "x") -> Pattern:
    """A Pattern from the ways the package's functions take points; the
    rectangle from `rect`, else from a Pattern given as `x`."""
    if rect is None:
        if not isinstance(x, Pattern):
            raise arg_error("rect", "is missing: give the rectangle as (xl, xu, yl, yu)",
                            TypeError)
        return x
    px, py = pattern_xy(x, y, name)
    r = check_rect(rect)
    check_inside(px, py, r, name)
    return Pattern(px, py, r)
