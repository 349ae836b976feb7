"""Seeds of the package's random streams.

A whole number seed ``S`` starts R's Mersenne Twister exactly as R's
``set.seed(S)`` and the CLI's ``--seed S`` do, so the three front ends give
the same patterns and envelopes. A ``numpy.random.Generator`` only supplies
such a seed (one draw), and ``None`` a fresh one from the operating system:
the results then are reproducible through the seed they report, not through
the generator.
"""

from __future__ import annotations

import secrets
from typing import Any, Optional, Union

import numpy as np

from hxpp._checks import INT32_MAX, INT32_MIN, check_count

SeedLike = Optional[Union[int, np.integer, np.random.Generator]]


def seed_of(seed: Any, rng: Any) -> int:
    """The seed of a call given `seed=` or `rng=` (a numpy Generator, which
    supplies one seed by a single draw: reproducible from its state, not R's
    numbers for any R seed)."""
    if rng is None:
        return resolve_seed(seed)
    if seed is not None:
        raise TypeError("give `seed` or `rng`, not both")
    if not isinstance(rng, np.random.Generator):
        raise TypeError("`rng` must be a numpy.random.Generator")
    return resolve_seed(rng, "rng")


def resolve_seed(seed: Any, name: str = "seed") -> int:
    """The 32-bit seed of R's stream that `seed` stands for."""
    if seed is None:
        return secrets.randbits(32) + INT32_MIN
    if isinstance(seed, np.random.Generator):
        return int(seed.integers(INT32_MIN, INT32_MAX, endpoint=True))
    if isinstance(seed, np.random.RandomState):
        raise TypeError(f"`{name}` must be a whole number, a numpy.random.Generator or None"
                        " (numpy.random.RandomState is not supported)")
    try:
        return check_count(seed, name, lower=INT32_MIN, upper=INT32_MAX)
    except TypeError:
        raise TypeError(f"`{name}` must be a whole number, a numpy.random.Generator or None") \
            from None

