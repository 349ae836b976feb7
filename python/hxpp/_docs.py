"""Parameter texts that several docstrings share, and the decorator that
fills them in."""

from __future__ import annotations

import re
from typing import Any, Callable, TypeVar

F = TypeVar("F", bound=Callable[..., Any])

# Each text as it stands at the left margin; fill_doc indents it.
POINTS = """x, y : array_like or Pattern
    The points: a `Pattern`, x and y vectors, or an ``(n, 2)`` array."""
RECT = """rect : tuple of 4 floats, optional
    ``(xl, xu, yl, yu)``; taken from a `Pattern` when not given."""
AX = """ax : matplotlib.axes.Axes, optional
    The axes to draw in; a new figure's by default."""
# The start of the parameters of a plot method of an ax and a title, up to
# the title's description.
AX_TITLE = f"""Parameters
----------
{AX}
title : str, optional"""
PROGRESS_POINTS = """progress : bool or callable, optional
    True: a tqdm bar; a callable: ``progress(done, total)`` in points;
    False from it stops the call, as Ctrl-C does."""


def _indented(text: str, indent: str) -> str:
    return "\n".join(indent + line if line else line for line in text.split("\n"))


def fill_doc(**texts: str) -> Callable[[F], F]:
    """Replaces each line ``{name}`` of the docstring by texts[name],
    indented as that line is."""
    def fill(f: F) -> F:
        doc = f.__doc__
        if doc is None:  # python -OO
            return f
        for name, text in texts.items():
            doc = re.sub(r"^([ \t]*)\{" + name + r"\}[ \t]*$",
                         lambda m, text=text: _indented(text, m.group(1)), doc, flags=re.M)
        f.__doc__ = doc
        return f
    return fill
