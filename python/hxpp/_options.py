"""Settings shared by the functions that call the compiled layer."""

from __future__ import annotations

import os
from typing import Optional

from hxpp._checks import check_count


def use_grid() -> bool:
    """Whether the grid variants may be used where they pay (they give the same
    results); ``HXPP_NO_GRID=1`` in the environment keeps the plain routines,
    as for the CLI."""
    return os.environ.get("HXPP_NO_GRID") != "1"


def threads_arg(threads: Optional[int]) -> int:
    """The thread count for the compiled routines: 0 (all cores) for None."""
    return 0 if threads is None else check_count(threads, "threads", lower=1, upper=1024)
