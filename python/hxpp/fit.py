"""The Strauss model by pseudo-likelihood."""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Any, Optional, Union

import numpy as np

from hxpp import _hxpp
from hxpp._checks import arg_error, as_int32, as_optional_real, as_real
from hxpp._docs import POINTS, RECT, fill_doc
from hxpp._options import use_grid
from hxpp._progress import ProgressLike, progress_arg
from hxpp.pattern import RectLike, as_pattern, native_window
from hxpp.window import Window


@dataclass(frozen=True)
class StraussFit:
    """The pseudo-likelihood estimate of the Strauss interaction parameter.

    Attributes
    ----------
    c : float
        The estimate in [0, 1]: the zero of the score where it changes sign
        in the bracket; otherwise the end with the larger pseudo-likelihood
        (0 when no point has a neighbour closer than r, 1 when the pattern
        has more close pairs than a Strauss model allows, i.e. is clustered).
    r : float
        The interaction radius.
    ng : int
        The score's grid has ng x ng locations.
    target : float
        The mean number of other points closer than r, over the points at
        least r from every side.
    lower : float
        The bracket's lower end: 0, or a little above when the score is 0/0
        at 0 (every grid location has a neighbour).
    score_lower, score_upper : float
        The score at `lower` and at 1.
    sign_change : bool
        Whether the score changes sign in the bracket.
    evaluations : int
        The score's evaluations the search took.
    note : str
        How c was found, one line.
    pattern : Pattern
        The fitted points (for `bootstrap` and `fitted_test`).
    """

    c: float
    r: float
    ng: int
    target: float
    lower: float
    score_lower: float
    score_upper: float
    sign_change: bool
    evaluations: int
    note: str
    pattern: Any = field(default=None, repr=False, compare=False)  # for bootstrap, fitted_test

    def __str__(self) -> str:
        return (f"Strauss pseudo-likelihood fit: c = {self.c:.6g} (r = {self.r:g}, "
                f"grid {self.ng} x {self.ng}); {self.note}")


# The pattern's parameters, as the score and the fit take them.
_PATTERN = f"""{POINTS}
{RECT}
window : Window, optional
    Instead of `rect`, a window of any shape: the target counts the
    points at least r from its boundary, the score the grid locations
    inside it and at least r from its boundary."""


def _score_args(r: Any, ng: Any) -> tuple[float, int]:
    return as_real(r, "r"), as_int32(ng, "ng")


@fill_doc(pattern=_PATTERN)
def strauss_score(x: Any, y: Any = None, *, rect: Optional[RectLike] = None,
                  window: Optional[Window] = None, c: Any, r: float, ng: int = _hxpp.default_ng,
                  target: Optional[float] = None,
                  progress: ProgressLike = None) -> Union[float, np.ndarray]:
    """The Strauss pseudo-likelihood score at trial values of c.

    Parameters
    ----------
    {pattern}
    c : float or array_like
        Trial interaction parameters, each >= 0.
    r : float
        The interaction radius, > 0 and below half the shorter side.
    ng : int
        The grid has ng x ng locations, 2 to 10000 (100 by default, the grid of every front end).
    target : float, optional
        The value the weighted mean neighbour count is compared with; by
        default the pattern's mean number of neighbours closer than r over
        the points at least r from every side.
    progress : bool or callable, optional
        True: a tqdm bar; a callable: ``progress(done, total)`` over the
        points (for the target) and then each score's grid locations; False
        from it stops the call, as Ctrl-C does (``KeyboardInterrupt``).

    Returns
    -------
    float or numpy.ndarray
        The score at each c (a float for a single c, else an array of the
        shape of `c`); it increases with c, and its
        zero in [0, 1] is the estimate (see `strauss_fit`).

    Examples
    --------
    >>> import hxpp
    >>> s = hxpp.strauss_score(hxpp.datasets.japanesepines(), c=[0.0, 1.0], r=0.05)
    >>> bool(s[0] < 0 < s[1])
    True
    """
    p = as_pattern(x, y, rect, window=window)
    rr, k = _score_args(r, ng)
    cs = np.asarray(c)
    if cs.dtype.kind not in "iuf":
        raise arg_error("c", "must be numeric", TypeError)
    flat = np.ascontiguousarray(cs, dtype=np.float64).ravel()
    if not (np.isfinite(flat).all() and (flat >= 0).all()):
        raise arg_error("c", "must be finite numbers >= 0")
    scores, _ = _hxpp.strauss_score(p.rect, p.x, p.y, flat, rr, k,
                                    as_optional_real(target, "target"), use_grid(),
                                    native_window(p), progress_arg(progress, "score"))
    return float(scores[0]) if cs.ndim == 0 else scores.reshape(cs.shape)


@fill_doc(pattern=_PATTERN)
def strauss_fit(x: Any, y: Any = None, *, rect: Optional[RectLike] = None,
                window: Optional[Window] = None, r: float, ng: int = _hxpp.default_ng,
                progress: ProgressLike = None) -> StraussFit:
    """Fit the Strauss interaction parameter c by pseudo-likelihood.

    Parameters
    ----------
    {pattern}
    r : float
        The interaction radius (fixed, not estimated), > 0 and below half the
        shorter side.
    ng : int
        The score's grid has ng x ng locations, 2 to 10000 (100 by default, the grid of every front end).
    progress : bool or callable, optional
        True: a tqdm bar; a callable: ``progress(done, total)`` over the
        points (the target) and then the grid's rows (the neighbour counts);
        False from it stops the fit, as Ctrl-C does (``KeyboardInterrupt``).

    Returns
    -------
    StraussFit

    Examples
    --------
    >>> import hxpp
    >>> fit = hxpp.strauss_fit(hxpp.datasets.japanesepines(), r=0.05)
    >>> round(fit.c, 3), fit.sign_change
    (0.837, True)
    """
    p = as_pattern(x, y, rect, window=window)
    rr, k = _score_args(r, ng)
    return StraussFit(**_hxpp.fit_strauss(p.rect, p.x, p.y, rr, k, use_grid(), native_window(p),
                                          progress_arg(progress, "Strauss fit")),
                      pattern=p)
