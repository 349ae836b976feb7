"""Plots of L-hat curves and envelopes with matplotlib, drawn as the CLI draws
them: L-hat against t from the origin, the line L = t dashed, the global
(ERL) envelope as a band and, when asked, the pointwise band over it in a
lighter shade.

matplotlib is an optional dependency, imported only when a plot is drawn.
"""

from __future__ import annotations

from typing import Any, Optional

import numpy as np

LHAT_COLOUR = (0.05, 0.25, 0.6)
LINE_COLOUR = (0.4, 0.4, 0.4)
GLOBAL_COLOUR = (0.72, 0.78, 0.88)
POINTWISE_COLOUR = (0.88, 0.91, 0.96)


def _axes(ax: Any) -> Any:
    if ax is not None:
        return ax
    try:
        import matplotlib.pyplot as plt
    except ImportError as e:  # pragma: no cover - depends on the installation
        raise ImportError("plotting needs matplotlib (Debian: python3-matplotlib)") from e
    return plt.figure(figsize=(6.4, 4.8)).add_subplot()


def _ymax(t: np.ndarray, tops: list) -> float:
    xmax = float(t[-1]) if t.size else 1.0
    finite = [v[np.isfinite(v)] for v in tops]
    return 1.05 * max([xmax] + [float(v.max()) for v in finite if v.size])


def _band(ax: Any, t: np.ndarray, lo: np.ndarray, hi: np.ndarray, ymax: float,
          **style: Any) -> None:
    # The open side of a one-sided band (infinite) lies at the frame's edge;
    # untested bins (NaN) stay blank.
    ax.fill_between(t, np.clip(lo, -0.05 * ymax, ymax), np.clip(hi, -0.05 * ymax, ymax),
                    linewidth=0, **style)


# The reference line of an envelope: its centre, named.
CENTRE_LABELS = {"model": "uniform model's mean of L-hat", "mean": "mean of the simulations",
                 "t": "L = t"}


def _finish(ax: Any, result: Any, ymax: float, title: str, centre: Any = None,
            centre_label: str = "L = t") -> None:
    t = result.t
    xmax = float(t[-1]) if t.size else 1.0
    if centre is None:
        ax.plot([0, xmax], [0, xmax], linestyle=(0, (6, 4)), linewidth=1.2, color=LINE_COLOUR,
                label="L = t", zorder=3)
    else:
        ax.plot(np.concatenate(([0.0], t)), np.concatenate(([0.0], centre)),
                linestyle=(0, (6, 4)), linewidth=1.2, color=LINE_COLOUR, label=centre_label,
                zorder=3)
    ax.plot(np.concatenate(([0.0], t)), np.concatenate(([0.0], result.lhat)), linewidth=2,
            color=LHAT_COLOUR, label="L-hat", zorder=4)
    ax.set_xlim(0, xmax)
    ax.set_ylim(0, ymax)
    ax.set_xlabel("distance t")
    ax.set_ylabel("L-hat(t)")
    ax.set_title(title, fontweight="bold")
    handles, labels = ax.get_legend_handles_labels()
    first = ["L-hat"] + list(CENTRE_LABELS.values())
    order = sorted(range(len(labels)), key=lambda i: first.index(labels[i])
                   if labels[i] in first else len(first) + i)
    ax.legend([handles[i] for i in order], [labels[i] for i in order], loc="upper left",
              frameon=False)


def plot_lhat(result: Any, ax: Optional[Any] = None, title: Optional[str] = None) -> Any:
    """Draw an L-hat curve (an `LHat`); returns the matplotlib Axes."""
    ax = _axes(ax)
    _finish(ax, result, _ymax(result.t, [result.lhat]), "L-hat" if title is None else title)
    return ax


def plot_envelope(result: Any, ax: Optional[Any] = None, pointwise: bool = False,
                  title: Optional[str] = None) -> Any:
    """Draw an envelope test (an `Envelope`): the observed L-hat, its global
    envelope and, with ``pointwise=True``, the pointwise band of the
    simulations (lighter); returns the matplotlib Axes."""
    ax = _axes(ax)
    level = f"{100 * (1 - result.alpha):g}%"
    ymax = _ymax(result.t, [result.lhat, result.hi])
    whose = "MAD" if result.global_envelope == "mad" else "ERL"
    if result.test == "dclf":
        whose += "; DCLF has none"
    _band(ax, result.t, result.lo, result.hi, ymax, color=GLOBAL_COLOUR, zorder=1,
          label=f"{level} global envelope ({whose})")
    if pointwise:
        _band(ax, result.t, result.lo_pointwise, result.hi_pointwise, ymax,
              color=POINTWISE_COLOUR, zorder=2, label=f"pointwise {level} band (no overall level)")
    if title is None:
        title = f"L-hat, {result.nsim} {result.model} simulations"
    _finish(ax, result, ymax, title, result.centre, CENTRE_LABELS[result.deviation])
    return ax
