"""R's stream: a seed gives the variates of set.seed(seed); runif()."""

import pytest

import hxpp


@pytest.mark.parametrize("seed, skip, expected", [
    # Values printed by R 4.2: set.seed(seed); sprintf("%a", runif(...)).
    (42, 0, ["0x1.d461752ep-1", "0x1.dfc8593cp-1", "0x1.2501c32p-2"]),
    (-7, 0, ["0x1.4e54aadcp-2", "0x1.1468ad24p-1"]),
    (1, 999, ["0x1.0fe8dbap-2"]),  # runif(1000)[1000]: past the first regeneration
])
def test_stream_gives_r_variates(seed, skip, expected):
    u = hxpp.MtStream(seed).uniform(skip + len(expected))[skip:]
    assert [v.hex() for v in u] == [float.fromhex(e).hex() for e in expected]
