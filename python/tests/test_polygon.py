"""Point in polygon for arrays of points, on the library's boundary rules."""

import numpy as np
import pytest

import hxpp

SQUARE = [(0, 0), (1, 0), (1, 1), (0, 1)]
TRIANGLE = [(0, 0), (4, 0), (2, 4)]
U_SHAPE = [(0, 0), (3, 0), (3, 3), (2, 3), (2, 1), (1, 1), (1, 3), (0, 3)]


# Worked cases of the library's point-in-polygon rules: the right-hand part
# of the boundary counts as inside, the left-hand part (x at the smallest
# vertex x) as outside.
@pytest.mark.parametrize("poly, points, expected", [
    (SQUARE, [(0.5, 0.5), (0.25, 0.75), (1, 0.3)], True),
    (SQUARE, [(1.5, 0.5), (0.5, 1.5), (-0.5, 0.5), (0.5, -0.5), (0, 0.25), (0, 0.75)], False),
    (SQUARE[::-1], [(0.5, 0.5), (1, 0.3)], True),
    (SQUARE + SQUARE, [(0.5, 0.5)], False),  # wound twice: even-odd rule
    (TRIANGLE, [(2, 1), (1, 1), (3, 2), (3.5, 1)], True),
    (TRIANGLE, [(1, 2), (0.5, 1), (0.5, 3), (3.5, 3)], False),
    (U_SHAPE, [(0.5, 2), (2.5, 2), (1.5, 0.5), (1, 2), (3, 2)], True),
    (U_SHAPE, [(1.5, 2), (0, 2), (2, 2)], False),
])
def test_points_fall_as_the_library_decides(poly, points, expected):
    inside = hxpp.in_polygon(np.array(points, dtype=float), poly=poly)
    assert inside.dtype == bool
    assert inside.tolist() == [expected] * len(points)


def test_answer_does_not_depend_on_threads_or_input_form():
    rng = np.random.default_rng(3)
    pts = rng.uniform(-0.5, 3.5, size=(20001, 2))
    one = hxpp.in_polygon(pts, poly=U_SHAPE, threads=1)
    assert one.any() and not one.all()
    for other in (hxpp.in_polygon(pts, poly=U_SHAPE, threads=7),
                  hxpp.in_polygon(pts[:, 0].copy(), pts[:, 1].copy(), poly=np.array(U_SHAPE)),
                  hxpp.in_polygon(np.asfortranarray(pts), poly=U_SHAPE)):
        assert np.array_equal(one, other)
    assert hxpp.in_polygon(np.empty((0, 2)), poly=SQUARE).shape == (0,)


@pytest.mark.parametrize("poly, error, words", [
    ([(0, 0), (1, 1)], ValueError, "at least 3 vertices"),
    ([0, 1, 2], ValueError, r"\(m, 2\) array"),
    ([(0, 0), (1, np.nan), (1, 1)], ValueError, "NaN or Inf"),
    ([("a", "b")] * 3, TypeError, "must be numeric"),
])
def test_bad_polygons_raise(poly, error, words):
    with pytest.raises(error, match=words):
        hxpp.in_polygon([[0.5, 0.5]], poly=poly)
