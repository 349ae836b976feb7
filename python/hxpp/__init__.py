"""hxpp: exact numerical routines for planar spatial point patterns.

L-hat (the edge-corrected K-function), envelope tests with global envelopes,
simulation of uniform, inhibition, Strauss and cluster patterns, the Strauss
pseudo-likelihood fit and point in polygon: the same numbers as hxpp's R
package and command-line tool, bit for bit, for the same seed.
"""

from hxpp import datasets
from hxpp._hxpp import MtStream
from hxpp._version import __version__
from hxpp.pattern import Pattern

__all__ = ["MtStream", "Pattern", "datasets", "__version__"]
