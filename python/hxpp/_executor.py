"""Running the chunks of a long computation on a ``concurrent.futures``
executor: the chunking, progress by finished tasks, and cancelling the
unfinished chunks on any failure or interrupt."""

from __future__ import annotations

import concurrent.futures as cf
import math
from typing import Any, Callable, List, Optional

from hxpp._checks import check_count, check_executor


def checked_chunk_size(executor: Any, chunk_size: Any) -> Optional[int]:
    """Checks an executor and chunk size before any work; returns the size."""
    if chunk_size is not None:
        chunk_size = check_count(chunk_size, "chunk_size", lower=1, upper=10_000_000)
    check_executor(executor)
    return chunk_size


def chunks(count: int, chunk_size: Optional[int], executor: cf.Executor) -> List[range]:
    """count tasks in chunks of chunk_size; by default about a quarter of the
    tasks per worker."""
    if chunk_size is None:
        workers = getattr(executor, "_max_workers", None) or 8
        chunk_size = max(1, math.ceil(count / (4 * workers)))
    return [range(k0, min(k0 + chunk_size, count)) for k0 in range(0, count, chunk_size)]


def on_executor(executor: cf.Executor, count: int, chunk_size: Optional[int],
                submit: Callable[[range], cf.Future], progress: Any) -> List[Any]:
    """Runs the chunks of count tasks, returns their results in order."""
    parts_of = chunks(count, chunk_size, executor)
    futures = {submit(c): i for i, c in enumerate(parts_of)}
    parts: List[Any] = [None] * len(parts_of)
    done = 0
    try:
        for f in cf.as_completed(futures):
            i = futures[f]
            parts[i] = f.result()
            done += len(parts_of[i])
            if progress is not None and progress(done, count) is False:
                raise KeyboardInterrupt("interrupted")
    except BaseException:
        for f in futures:
            f.cancel()
        raise
    return parts
