"""hxpp: exact numerical routines for planar spatial point patterns.

L-hat (the edge-corrected K-function), envelope tests with global envelopes,
simulation of uniform, inhibition, Strauss and cluster patterns, the Strauss
pseudo-likelihood fit and point in polygon: the same numbers as hxpp's R
package and command-line tool, bit for bit, for the same seed.

>>> import hxpp
>>> env = hxpp.lhat_envelope(hxpp.datasets.redwood(), nsim=99, seed=1)
>>> env.verdict
'clustered'
"""

from typing import Any, Optional

from hxpp import _docs, datasets, gis
from hxpp._hxpp import MtStream
from hxpp._version import __version__
from hxpp.envelope import Envelope, Excursion, TestStatistic, lhat_envelope, simulate_chunk
from hxpp.fit import StraussFit, strauss_fit, strauss_score
from hxpp.fitted import (Bootstrap, ClusterFit, FittedTest, ParameterSummary, bootstrap,
                         cluster_fit, fitted_test)
from hxpp.lhat import LHat, lhat
from hxpp.pattern import Pattern
from hxpp.polygon import in_polygon
from hxpp.simulate import sim_cluster, sim_inhibition, sim_strauss, sim_uniform
from hxpp.summary import (SummaryEnvelope, SummaryFunction, fest, gest, jest, pcfest,
                          summary_envelope)
from hxpp.window import Window


@_docs.fill_doc(ax=_docs.AX)
def plot(result: Any, ax: Optional[Any] = None, **kwargs: Any) -> Any:
    """Draw an `LHat`, an `Envelope` or a `Pattern` with matplotlib (see
    their ``plot`` methods); returns the Axes.

    Parameters
    ----------
    result : LHat, Envelope or Pattern
        What to draw.
    {ax}
    kwargs
        Passed to the ``plot`` method (``pointwise=``, ``title=``).

    Examples
    --------
    >>> import hxpp, matplotlib
    >>> matplotlib.use("Agg")
    >>> hxpp.plot(hxpp.lhat(hxpp.datasets.cells())).get_xlabel()
    'distance t'
    """
    if not isinstance(result, (LHat, Envelope, Pattern)):
        raise TypeError("`result` must be an LHat, an Envelope or a Pattern")
    return result.plot(ax=ax, **kwargs)


__all__ = [
    "Bootstrap", "ClusterFit", "Envelope", "Excursion", "FittedTest", "ParameterSummary", "LHat", "MtStream", "Pattern", "StraussFit", "TestStatistic", "Window",
    "bootstrap", "cluster_fit", "datasets", "fitted_test", "gis", "in_polygon", "lhat", "lhat_envelope", "plot", "sim_cluster", "sim_inhibition",
    "sim_strauss", "sim_uniform", "simulate_chunk", "strauss_fit", "strauss_score",
    "SummaryEnvelope", "SummaryFunction", "gest", "fest", "jest", "pcfest", "summary_envelope",
    "__version__",
]
