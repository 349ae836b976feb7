"""The `progress` argument of the package's long functions.

Every long call stops with ``KeyboardInterrupt`` within a fraction of a
second of Ctrl-C, whatever `progress` is: the compiled layer checks for
signals about every 0.1 s of work, on the calling thread. `progress` adds a
report of how far the work has got:

- None or False: no report;
- True: a tqdm bar on standard error (tqdm is optional: Debian's
  python3-tqdm);
- a callable: ``progress(done, total)`` with the units of work done of the
  total (points, pairs, simulations, ... as the function says); returning
  False stops the work with ``KeyboardInterrupt``.
"""

from __future__ import annotations

from typing import Any, Callable, Optional, Union

ProgressLike = Optional[Union[bool, Callable[[int, int], Any]]]


class _Bar:
    """A tqdm bar fed with (done, total) reports; closed at done == total."""

    def __init__(self, tqdm: Any, desc: str):
        self._tqdm = tqdm
        self._desc = desc
        self._bar: Any = None

    def __call__(self, done: int, total: int) -> bool:
        if self._bar is None or self._bar.total != total:
            if self._bar is not None:
                self._bar.close()
            self._bar = self._tqdm(total=total, desc=self._desc, leave=False)
        self._bar.n = done
        self._bar.refresh()
        if done >= total:
            self._bar.close()
        return True

    def __del__(self) -> None:
        if self._bar is not None:
            self._bar.close()


def progress_arg(progress: Any, desc: str) -> Optional[Callable[[int, int], Any]]:
    """The callback for the compiled layer (None: signals only)."""
    if progress is None or progress is False:
        return None
    if progress is True:
        try:
            from tqdm.auto import tqdm
        except ImportError:  # pragma: no cover - depends on the installation
            raise ImportError("`progress=True` draws a tqdm bar and needs tqdm "
                              "(Debian: python3-tqdm); pass a callable instead") from None
        return _Bar(tqdm, desc)
    if callable(progress):
        return progress
    raise TypeError("`progress` must be None, True (a tqdm bar) or a callable "
                    "progress(done, total)")
