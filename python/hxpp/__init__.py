"""Exact numerical routines for planar spatial point patterns."""

from hxpp._hxpp import MtStream

__all__ = ["MtStream"]
