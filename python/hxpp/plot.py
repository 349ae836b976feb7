"""Plots of L-hat curves and envelopes with matplotlib, drawn as the CLI draws
them: L-hat against t, the line L = t dashed, the global envelope as a band
and, when asked, the pointwise band in a lighter shade.

matplotlib is an optional dependency, imported only when a plot is drawn.
"""

from __future__ import annotations

from typing import Any, Optional

import numpy as np

LHAT_COLOUR = (0.05, 0.25, 0.6)
LINE_COLOUR = (0.4, 0.4, 0.4)
GLOBAL_COLOUR = (0.80, 0.84, 0.90)
POINTWISE_COLOUR = (0.62, 0.70, 0.82)


def _axes(ax: Any) -> Any:
    if ax is not None:
        return ax
    try:
        import matplotlib.pyplot as plt
    except ImportError as e:  # pragma: no cover - depends on the installation
        raise ImportError("plotting needs matplotlib (Debian: python3-matplotlib)") from e
    return plt.figure(figsize=(6.4, 4.8)).add_subplot()


def _from_origin(t: np.ndarray, v: np.ndarray) -> tuple[np.ndarray, np.ndarray]:
    # The curves start at (0, 0), as L-hat(0) = 0.
    return np.concatenate(([0.0], t)), np.concatenate(([0.0], v))


def _frame(ax: Any, t: np.ndarray, tops: list[np.ndarray], title: str) -> None:
    xmax = float(t[-1]) if t.size else 1.0
    finite = [v[np.isfinite(v)] for v in tops]
    ymax = max([xmax] + [float(v.max()) for v in finite if v.size])
    ax.set_xlim(0, xmax)
    ax.set_ylim(0, ymax * 1.05)
    ax.set_xlabel("distance t")
    ax.set_ylabel("L-hat(t)")
    ax.set_title(title, fontweight="bold")
    ax.legend(loc="upper left", frameon=False)


def _curves(ax: Any, t: np.ndarray, lhat: np.ndarray) -> None:
    xmax = float(t[-1]) if t.size else 1.0
    ax.plot([0, xmax], [0, xmax], linestyle=(0, (6, 4)), linewidth=1.2, color=LINE_COLOUR,
            label="L = t", zorder=3)
    ax.plot(*_from_origin(t, lhat), linewidth=2, color=LHAT_COLOUR, label="L-hat", zorder=4)


def plot_lhat(result: Any, ax: Optional[Any] = None, title: Optional[str] = None) -> Any:
    """Draw an L-hat curve (an `LHat`); returns the matplotlib Axes."""
    ax = _axes(ax)
    _curves(ax, result.t, result.lhat)
    _frame(ax, result.t, [result.lhat], "L-hat" if title is None else title)
    return ax


def _band(ax: Any, t: np.ndarray, lo: np.ndarray, hi: np.ndarray, **style: Any) -> None:
    # A one-sided envelope is open on one side (-inf or +inf): drawn to far
    # beyond the axes, which clip it. Untested bins (NaN) stay blank.
    reach = 1e3 * max(1.0, float(np.nanmax(np.abs(t))) if t.size else 1.0)
    lo = np.where(np.isneginf(lo), -reach, lo)
    hi = np.where(np.isposinf(hi), reach, hi)
    tt, low = _from_origin(t, lo)
    ax.fill_between(tt, low, _from_origin(t, hi)[1], linewidth=0, **style)


def plot_envelope(result: Any, ax: Optional[Any] = None, pointwise: bool = False,
                  title: Optional[str] = None) -> Any:
    """Draw an envelope test (an `Envelope`): the observed L-hat, its global
    envelope and, with ``pointwise=True``, the pointwise band of the
    simulations (lighter); returns the matplotlib Axes."""
    ax = _axes(ax)
    t = result.t
    level = round(100 * (1 - result.alpha), 6)
    _band(ax, t, result.lo, result.hi, color=GLOBAL_COLOUR, zorder=1,
          label=f"{level:g}% global envelope ({result.test.upper()})")
    tops = [result.lhat, result.hi]
    if pointwise:
        # Outlined as well as filled: the band may lie inside the global envelope.
        _band(ax, t, result.lo_pointwise, result.hi_pointwise, color=POINTWISE_COLOUR,
              alpha=0.35, zorder=2, label="pointwise band (no overall level)")
        for v in (result.lo_pointwise, result.hi_pointwise):
            ax.plot(*_from_origin(t, np.where(np.isfinite(v), v, np.nan)),
                    color=POINTWISE_COLOUR, linewidth=0.8, zorder=2)
        tops.append(result.hi_pointwise)
    _curves(ax, t, result.lhat)
    if title is None:
        title = f"L-hat, {result.nsim} {result.model} simulations"
    _frame(ax, t, tops, title)
    return ax
