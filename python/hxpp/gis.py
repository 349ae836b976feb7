"""Patterns and windows from shapely and geopandas, and patterns back.

shapely, geopandas and pyproj are optional: nothing here imports them
until an object of theirs is given (or `to_geodataframe` is called).

- A GeoSeries or GeoDataFrame of Point or MultiPoint geometries (or a
  shapely MultiPoint) is a pattern: its points in order, every point of a
  MultiPoint, Z dropped.
- A shapely Polygon or MultiPolygon, or a GeoSeries or GeoDataFrame of them,
  is a window: the rings of every polygon, holes included; geometries that
  touch or overlap are united first (the inside rule, parity over all rings,
  would make an overlap a hole). Outer rings are taken counter-clockwise and
  holes clockwise (the rule of OGC simple features and spatstat), a ring
  turned round keeping its first vertex, as the command-line tool reads GIS
  files, so a region gives the same numbers from either.
- CRS (pyproj): a geographic CRS (degrees) is refused, points and window in
  different CRSs are refused, and one without a CRS takes the other's.
"""

from __future__ import annotations

from typing import Any, List, Optional, Tuple

import numpy as np

from hxpp._checks import arg_error


def _module(obj: Any) -> str:
    return type(obj).__module__.split(".")[0]


def is_geo(obj: Any) -> bool:
    """Whether obj is a shapely geometry or a geopandas GeoSeries/GeoDataFrame."""
    return _module(obj) in ("shapely", "geopandas")


def _geoseries(obj: Any) -> Any:
    return obj.geometry if type(obj).__name__ == "GeoDataFrame" else obj


def as_crs(crs: Any, name: str) -> Any:
    """A pyproj CRS from anything pyproj takes ("EPSG:32633", 32633, WKT), or
    None; a geographic one is refused."""
    if crs is None:
        return None
    import pyproj
    try:
        c = pyproj.CRS.from_user_input(crs)
    except pyproj.exceptions.CRSError as e:
        raise arg_error(name, f"has a CRS pyproj cannot read: {e}") from None
    if c.is_geographic or c.is_geocentric:
        raise arg_error(name, f"is in {crs_label(c)}, a geographic CRS (degrees), and distances "
                        "in degrees mean nothing: project it first, e.g. gdf.to_crs(32633) "
                        "(the UTM zone or national grid of the study area)")
    return c


def crs_label(crs: Any) -> str:
    if crs is None:
        return "no CRS"
    code = crs.to_authority()
    return f"{code[0]}:{code[1]} ({crs.name})" if code else crs.name


def crs_unit(crs: Any) -> Optional[str]:
    """The unit of the CRS's first axis ("metre"), None without a CRS."""
    if crs is None or not crs.axis_info:
        return None
    return crs.axis_info[0].unit_name


def common_crs(points: Any, window: Any, name: str = "x") -> Any:
    """The one CRS of points and window; different ones are refused."""
    if points is not None and window is not None and not points.equals(window,
                                                                        ignore_axis_order=True):
        raise arg_error(name, f"is in {crs_label(points)}, `window` in {crs_label(window)}: "
                        "reproject one into the other's CRS first (GeoSeries.to_crs)")
    return points if points is not None else window


def geo_points(obj: Any, name: str) -> Tuple[np.ndarray, np.ndarray, Any]:
    """The x and y coordinates and the CRS of a geopandas pattern."""
    if type(obj).__name__ not in ("GeoSeries", "GeoDataFrame", "MultiPoint", "Point"):
        raise arg_error(name, "must be a GeoSeries or GeoDataFrame of points", TypeError)
    if _module(obj) == "shapely":
        geoms = list(obj.geoms) if obj.geom_type == "MultiPoint" else [obj]
        crs = None
    else:
        s = _geoseries(obj)
        crs = as_crs(s.crs, name)
        geoms = list(s)
    x: List[float] = []
    y: List[float] = []
    for i, g in enumerate(geoms):
        if g is None or g.is_empty:
            raise arg_error(name, f"has an empty or missing geometry (entry {i})")
        if g.geom_type == "MultiPoint":
            parts = list(g.geoms)
        elif g.geom_type == "Point":
            parts = [g]
        else:
            raise arg_error(name, f"has a {g.geom_type} (entry {i}), not a Point or MultiPoint")
        for p in parts:
            x.append(p.x)
            y.append(p.y)
    return np.asarray(x, dtype=np.float64), np.asarray(y, dtype=np.float64), crs


def _orient(ring: np.ndarray, hole: bool) -> np.ndarray:
    # The command-line tool's rule: outer rings counter-clockwise, holes
    # clockwise, a ring turned round keeping its first vertex.
    x, y = ring[:, 0], ring[:, 1]
    twice_area = 0.0
    n = len(ring)
    j = n - 1
    for i in range(n):
        twice_area += (x[j] - x[i]) * (y[j] + y[i])
        j = i
    if (not twice_area > 0) if hole else (not twice_area < 0):
        return ring
    closed = n > 1 and x[0] == x[-1] and y[0] == y[-1]
    end = n - 1 if closed else n
    out = ring.copy()
    out[1:end] = ring[1:end][::-1]
    return out


def geo_window(obj: Any, name: str = "window") -> Tuple[list, Any]:
    """The rings and the CRS of a shapely or geopandas region."""
    if _module(obj) == "shapely":
        geoms, crs = [obj], None
    elif type(obj).__name__ in ("GeoSeries", "GeoDataFrame"):
        s = _geoseries(obj)
        geoms, crs = list(s), as_crs(s.crs, name)
    else:
        raise arg_error(name, "must be a shapely or geopandas region", TypeError)
    if not geoms:
        raise arg_error(name, "has no geometries")
    for i, g in enumerate(geoms):
        if g is None or g.is_empty:
            raise arg_error(name, f"has an empty or missing geometry (entry {i})")
        if g.geom_type not in ("Polygon", "MultiPolygon"):
            raise arg_error(name, f"has a {g.geom_type} (entry {i}), not a Polygon or MultiPolygon")
    if any(geoms[i].intersects(geoms[j])
           for i in range(len(geoms)) for j in range(i + 1, len(geoms))):
        from shapely.ops import unary_union
        geoms = [unary_union(geoms)]
    rings = []
    for g in geoms:
        for poly in (g.geoms if g.geom_type == "MultiPolygon" else [g]):
            for k, ring in enumerate([poly.exterior, *poly.interiors]):
                rings.append(_orient(np.asarray(ring.coords, dtype=np.float64)[:, :2], k > 0))
    return rings, crs


def to_geodataframe(pattern: Any) -> Any:
    """The points of a Pattern as a GeoDataFrame of Point geometries, in the
    pattern's CRS (``pattern.crs``, None when it has none)."""
    import geopandas
    return geopandas.GeoDataFrame(geometry=geopandas.points_from_xy(pattern.x, pattern.y),
                                  crs=pattern.crs)
