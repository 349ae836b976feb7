"""Patterns as the package takes them: the accepted forms and clear errors."""

import numpy as np
import pytest

import hxpp
from hxpp.pattern import as_pattern


def test_forms_of_points_give_one_pattern():
    xy = np.array([[0.1, 0.2], [0.3, 0.4], [0.5, 0.6]])
    rect = (0, 1, 0, 1)
    ref = hxpp.Pattern(xy[:, 0], xy[:, 1], rect)
    for p in (as_pattern(xy, rect=rect), as_pattern(xy.tolist(), rect=rect),
              as_pattern(xy[:, 0], xy[:, 1], rect), as_pattern(ref),
              as_pattern(np.asfortranarray(xy), rect=rect),
              as_pattern(np.repeat(xy, 2, axis=0)[::2], rect=rect),
              as_pattern(np.array([[1, 2], [3, 4], [5, 6]]) / 10, rect=rect)):
        assert p == ref
        assert p.x.flags.c_contiguous and p.x.dtype == np.float64


def test_pattern_is_an_immutable_copy():
    x = np.array([0.1, 0.2])
    p = hxpp.Pattern(x, [0.3, 0.4], (0, 1, 0, 1))
    x[0] = 0.9
    assert p.x[0] == 0.1
    with pytest.raises(ValueError):
        p.x[0] = 0.5
    with pytest.raises(AttributeError):
        p.rect = (0, 2, 0, 2)


@pytest.mark.parametrize("args, kwargs, error, words", [
    (([[0.1, 0.2]],), {}, TypeError, "`rect` is missing"),
    (([0.1, 0.2, 0.3],), {"rect": (0, 1, 0, 1)}, ValueError, "(n, 2) array"),
    ((np.zeros((2, 3)),), {"rect": (0, 1, 0, 1)}, ValueError, "(n, 2) array"),
    (([0.1, 0.2], [0.3]), {"rect": (0, 1, 0, 1)}, ValueError, "same length"),
    (([0.1, np.nan], [0.3, 0.4]), {"rect": (0, 1, 0, 1)}, ValueError, "NaN or Inf"),
    (([0.1, np.inf], [0.3, 0.4]), {"rect": (0, 1, 0, 1)}, ValueError, "NaN or Inf"),
    ((["a", "b"], [0.3, 0.4]), {"rect": (0, 1, 0, 1)}, TypeError, "must be numeric"),
    (([True, False], [0.3, 0.4]), {"rect": (0, 1, 0, 1)}, TypeError, "must be numeric"),
    (([1j, 0], [0.3, 0.4]), {"rect": (0, 1, 0, 1)}, TypeError, "must be numeric"),
    (([0.1, None], [0.3, 0.4]), {"rect": (0, 1, 0, 1)}, TypeError, "must be numeric"),
    (([0.1, 1.5], [0.3, 0.4]), {"rect": (0, 1, 0, 1)}, ValueError, "outside `rect`"),
    (([0.1], [0.3]), {"rect": (0, 1, 0)}, TypeError, "four finite numbers"),
    (([0.1], [0.3]), {"rect": (1, 0, 0, 1)}, ValueError, "xl < xu"),
    (([0.1], [0.3]), {"rect": (0, 1, 0, np.nan)}, ValueError, "four finite numbers"),
])
def test_bad_points_raise_clear_errors(args, kwargs, error, words):
    with pytest.raises(error, match=words.replace("(", r"\(").replace(")", r"\)")):
        as_pattern(*args, **kwargs)


def test_datasets_load_with_their_rectangles(dataset):
    name, p = dataset
    counts = {"cells": 42, "japanesepines": 65, "redwood": 62}
    assert p.n == counts[name]
    assert p.rect == ((0, 1, -1, 0) if name == "redwood" else (0, 1, 0, 1))
    with pytest.raises(ValueError, match="must be one of"):
        hxpp.datasets.load("nosuch")
