"""Argument checks and conversions shared by the package's functions.

Each raises ``TypeError`` (wrong kind of value) or ``ValueError`` (right kind,
wrong value) with a message that names the argument, in the R package's words,
before any compiled routine sees the value.
"""

from __future__ import annotations

import math
import numbers
import operator
from typing import Any, Optional

import numpy as np

INT32_MIN = -2147483648
INT32_MAX = 2147483647


def arg_error(name: str, what: str, kind: type = ValueError) -> Exception:
    return kind(f"`{name}` {what}")


def check_count(value: Any, name: str, lower: int = 0, upper: int = INT32_MAX) -> int:
    if isinstance(value, (bool, np.bool_)):
        raise arg_error(name, "must be a single whole number", TypeError)
    try:
        v = operator.index(value)
    except TypeError:
        raise arg_error(name, "must be a single whole number", TypeError) from None
    if v < lower or v > upper:
        raise arg_error(name, f"must lie between {lower} and {upper}")
    return v


def check_flag(value: Any, name: str) -> bool:
    if not isinstance(value, (bool, np.bool_)):
        raise arg_error(name, "must be True or False", TypeError)
    return bool(value)


def check_executor(executor: Any) -> Any:
    """None, or an object with a ``submit`` method (a concurrent.futures.Executor)."""
    if executor is not None and not callable(getattr(executor, "submit", None)):
        raise arg_error("executor", "must be a concurrent.futures.Executor (an object with a"
                        " submit method) or None", TypeError)
    return executor


def check_choice(value: Any, name: str, choices: tuple[str, ...]) -> str:
    if not isinstance(value, str) or value not in choices:
        raise arg_error(name, "must be one of " + ", ".join(f'"{c}"' for c in choices))
    return value


def as_coordinates(value: Any, name: str) -> np.ndarray:
    """A one-dimensional, C-contiguous float64 copy or view of finite numbers."""
    a = np.asarray(value)
    if a.dtype.kind not in "iuf":
        raise arg_error(name, "must be numeric", TypeError)
    if a.ndim != 1:
        raise arg_error(name, f"must be one-dimensional, not of shape {a.shape}")
    a = np.ascontiguousarray(a, dtype=np.float64)
    if not np.isfinite(a).all():
        raise arg_error(name, "must not contain NaN or Inf")
    return a


def check_rect(rect: Any, name: str = "rect") -> tuple[float, float, float, float]:
    """A rectangle (xl, xu, yl, yu) with xl < xu and yl < yu."""
    r = np.asarray(rect)
    if r.dtype.kind not in "iuf" or r.shape != (4,):
        raise arg_error(name, "must be four finite numbers (xl, xu, yl, yu)", TypeError)
    xl, xu, yl, yu = (float(v) for v in r)
    if not all(math.isfinite(v) for v in (xl, xu, yl, yu)):
        raise arg_error(name, "must be four finite numbers (xl, xu, yl, yu)")
    if not (xl < xu and yl < yu):
        raise arg_error(name, "must have xl < xu and yl < yu")
    return (xl, xu, yl, yu)


def as_real(value: Any, name: str) -> float:
    """A number as a float; its range is for the compiled layer to check."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Real):
        raise arg_error(name, "must be a single finite number", TypeError)
    return float(value)


def as_optional_real(value: Any, name: str) -> Optional[float]:
    return None if value is None else as_real(value, name)


def as_int32(value: Any, name: str) -> int:
    """A whole number that fits 32 bits; its range is for the compiled layer to check."""
    return check_count(value, name, lower=INT32_MIN, upper=INT32_MAX)


def as_vertices(value: Any, name: str) -> tuple[np.ndarray, np.ndarray]:
    """The x and y coordinates of vertices given as an ``(m, 2)`` array."""
    a = np.asarray(value)
    if a.dtype.kind not in "iuf":
        raise arg_error(name, "must be numeric", TypeError)
    if a.ndim != 2 or a.shape[1] != 2:
        raise arg_error(name, f"must be an (m, 2) array of vertices (got shape {a.shape})")
    return as_coordinates(a[:, 0], name), as_coordinates(a[:, 1], name)
