"""The classic point patterns shipped with the package.

- ``cells``: 42 centres of biological cells (Crick and Lawrence 1975, Ripley
  1977), in the unit square; regular.
- ``japanesepines``: 65 Japanese black pine saplings (Numata 1961), in the unit
  square; close to uniform.
- ``redwood``: 62 redwood seedlings (Strauss 1975, Ripley 1977), in
  ``(0, 1, -1, 0)``; clustered.
"""

from __future__ import annotations

import csv
from importlib import resources
from typing import Tuple

from hxpp.pattern import Pattern

NAMES: Tuple[str, ...] = ("cells", "japanesepines", "redwood")
__all__ = ["load", "cells", "japanesepines", "redwood"]
_RECTS = {"cells": (0.0, 1.0, 0.0, 1.0), "japanesepines": (0.0, 1.0, 0.0, 1.0),
          "redwood": (0.0, 1.0, -1.0, 0.0)}


def load(name: str) -> Pattern:
    """The shipped data set `name` (one of `NAMES`) as a Pattern.

    >>> import hxpp
    >>> hxpp.datasets.load("cells").n
    42
    """
    if name not in _RECTS:
        raise ValueError(f"`name` must be one of {', '.join(NAMES)}")
    text = resources.files("hxpp").joinpath("data", f"{name}.csv").read_text()
    rows = list(csv.DictReader(text.splitlines()))
    return Pattern([float(r["x"]) for r in rows], [float(r["y"]) for r in rows], _RECTS[name])


def cells() -> Pattern:
    """42 centres of biological cells in the unit square (regular).

    >>> import hxpp
    >>> hxpp.datasets.cells()
    Pattern(42 points in rect=(0.0, 1.0, 0.0, 1.0))
    """
    return load("cells")


def japanesepines() -> Pattern:
    """65 Japanese black pine saplings in the unit square (close to uniform).

    >>> import hxpp
    >>> len(hxpp.datasets.japanesepines())
    65
    """
    return load("japanesepines")


def redwood() -> Pattern:
    """62 redwood seedlings in (0, 1, -1, 0) (clustered).

    >>> import hxpp
    >>> hxpp.datasets.redwood().rect
    (0.0, 1.0, -1.0, 0.0)
    """
    return load("redwood")
