"""A point on the boundary of a window is inside it for the checks of a
user's points, as on the edges of a rectangle."""

import numpy as np
import pytest

import hxpp


def test_boundary_points_are_inside():
    edge = np.array([0, 0.5, 1])
    bx = np.concatenate([edge, np.ones(3), edge, np.zeros(3)])
    by = np.concatenate([np.zeros(3), edge, np.ones(3), edge])
    square = hxpp.Window([(0, 0), (1, 0), (1, 1), (0, 1)])
    assert square.contains(bx, by).all()
    diamond = hxpp.Window([(0.5, 0), (1, 0.5), (0.5, 1), (0, 0.5)])
    t = np.linspace(0, 1, 7)
    assert diamond.contains(0.5 + 0.5 * t, 0.5 * t).all()
    in_window = hxpp.lhat(hxpp.Pattern(bx, by, window=square)).lhat
    in_rect = hxpp.lhat(hxpp.Pattern(bx, by, rect=(0, 1, 0, 1))).lhat
    np.testing.assert_allclose(in_window, in_rect, rtol=1e-12)
    with pytest.raises(ValueError, match="has 1 of 13 points outside `window`"):
        hxpp.Pattern(np.append(bx, -0.01), np.append(by, 0.5), window=square)
