"""shapely and geopandas: points and regions give the numbers of the arrays
they hold, the CRS rules, patterns back to GeoDataFrames, and the refusals."""

import pickle

import numpy as np
import pytest

import hxpp

gpd = pytest.importorskip("geopandas")
sg = pytest.importorskip("shapely.geometry")

SQUARE = [(0, 0), (1, 0), (1, 1), (0, 1)]
POND = [(0.3, 0.4), (0.3, 0.7), (0.6, 0.7), (0.6, 0.4)]  # a hole, clockwise
RIGHT = [(2, 0), (3, 0), (3, 1), (2, 1)]
UTM33 = "EPSG:32633"


def points(p, crs=UTM33):
    return gpd.GeoDataFrame({"id": np.arange(p.n)}, geometry=gpd.points_from_xy(p.x, p.y), crs=crs)


@pytest.mark.parametrize("run", [
    lambda x, **k: hxpp.lhat(x, **k).lhat,
    lambda x, **k: hxpp.lhat_envelope(x, nsim=19, seed=4, **k).curves,
    lambda x, **k: hxpp.lhat_envelope(x, nsim=19, seed=4, model="strauss", c=0.5, r=0.05,
                                      **k).curves,
    lambda x, **k: np.array([hxpp.strauss_fit(x, r=0.07, ng=20, **k).c]),
])
@pytest.mark.parametrize("as_geo", [points, lambda p: points(p).geometry,
                                    lambda p: gpd.GeoSeries([sg.MultiPoint(p.points)], crs=UTM33)])
def test_geopandas_points_give_the_arrays_numbers(run, as_geo):
    p = hxpp.datasets.japanesepines()
    assert np.array_equal(run(as_geo(p), rect=p.rect), run(p.x, y=p.y, rect=p.rect))


@pytest.mark.parametrize("region, rings", [
    (sg.Polygon(SQUARE, [POND]), [SQUARE, POND]),
    # clockwise rings turned round, their first vertex kept
    (sg.Polygon(SQUARE[::-1], [POND[::-1]]), [[SQUARE[3], *SQUARE[:3]], [POND[3], *POND[:3]]]),
    (sg.MultiPolygon([sg.Polygon(SQUARE), sg.Polygon(RIGHT)]), [SQUARE, RIGHT]),
    (gpd.GeoSeries([sg.Polygon(SQUARE), sg.Polygon(RIGHT)]), [SQUARE, RIGHT]),
])
def test_shapely_regions_give_the_arrays_numbers(region, rings):
    w, ref = hxpp.Window(region), hxpp.Window(rings)
    assert w == ref
    a = hxpp.lhat_envelope(hxpp.sim_uniform(40, window=w, seed=2), nsim=19, seed=5)
    b = hxpp.lhat_envelope(hxpp.sim_uniform(40, window=ref, seed=2), nsim=19, seed=5)
    assert np.array_equal(a.curves, b.curves) and np.array_equal(a.observed.lhat, b.observed.lhat)


def test_touching_geometries_are_united():
    tiles = gpd.GeoSeries([sg.Polygon(SQUARE), sg.Polygon([(1, 0), (2, 0), (2, 1), (1, 1)]),
                           sg.Polygon([(0.2, 0.2), (0.8, 0.2), (0.8, 0.8), (0.2, 0.8)])])
    w = hxpp.Window(tiles)
    assert (w.area, len(w.rings)) == (2.0, 1)


def test_crs_is_kept_and_returned():
    w = hxpp.Window(gpd.GeoDataFrame(geometry=[sg.Polygon(SQUARE, [POND])], crs=UTM33))
    assert w.crs.to_epsg() == 32633 and hxpp.gis.crs_unit(w.crs) == "metre"
    assert pickle.loads(pickle.dumps(w)) == w
    sim = hxpp.sim_strauss(50, c=0.4, r=0.05, window=w, seed=8)
    assert sim.crs == w.crs
    g = sim.to_geodataframe()
    assert g.crs == w.crs and np.array_equal(g.geometry.x, sim.x)
    assert hxpp.Pattern(g, window=w) == sim
    # points without a CRS take the window's
    assert hxpp.Pattern(sim.x, sim.y, window=w).crs == w.crs
    assert hxpp.Pattern(sim.x, sim.y, (0, 1, 0, 1), crs=32633).crs == w.crs
    # a GeoDataFrame and its rectangle, as Pattern(xy, rect) takes them
    assert hxpp.Pattern(g, (0, 1, 0, 1)) == hxpp.Pattern(sim.x, sim.y, (0, 1, 0, 1), crs=UTM33)
    assert hxpp.Window.from_rect((0, 1, 0, 1), crs=UTM33).crs == w.crs


@pytest.mark.parametrize("make, words", [
    (lambda: hxpp.lhat(points(hxpp.datasets.cells(), "EPSG:32632"),
                       window=hxpp.Window(SQUARE, crs=UTM33)),
     r"EPSG:32632 .*`window` in EPSG:32633 .*to_crs"),
    (lambda: hxpp.lhat(points(hxpp.datasets.cells(), "EPSG:4326"), rect=(0, 1, 0, 1)),
     r"EPSG:4326 \(WGS 84\), a geographic CRS \(degrees\).*project it first"),
    (lambda: hxpp.Window(gpd.GeoSeries([sg.Polygon(SQUARE)], crs="EPSG:4326")), "geographic"),
    (lambda: hxpp.Window(SQUARE, crs=4326), "geographic"),
    (lambda: hxpp.Window(gpd.GeoSeries([sg.Polygon(SQUARE)], crs=UTM33), crs="EPSG:32632"),
     "reproject"),
    (lambda: hxpp.Window(gpd.GeoSeries([sg.LineString(SQUARE)])), "LineString .*not a Polygon"),
    (lambda: hxpp.Window(gpd.GeoSeries([], dtype="geometry")), "no geometries"),
    (lambda: hxpp.lhat(gpd.GeoSeries([sg.Point(0.1, 0.2), sg.Point()]), rect=(0, 1, 0, 1)),
     "empty"),
    (lambda: hxpp.lhat(gpd.GeoSeries([sg.Polygon(SQUARE)]), rect=(0, 1, 0, 1)),
     "Polygon .*not a Point"),
])
def test_refusals(make, words):
    with pytest.raises(ValueError, match=words):
        make()


def test_z_is_dropped():
    s = gpd.GeoSeries([sg.Point(0.2, 0.3, 5), sg.Point(0.7, 0.6, 8), sg.Point(0.4, 0.9, 1)])
    p = hxpp.Pattern(s, rect=(0, 1, 0, 1))
    assert p.x.tolist() == [0.2, 0.7, 0.4] and p.y.tolist() == [0.3, 0.6, 0.9]
