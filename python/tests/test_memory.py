"""Requests beyond memory are refused before any work, with the amount; the
limit here is HXPP_MEMORY_LIMIT, which the analysis layer reads at each call."""

import pytest

import hxpp


@pytest.mark.parametrize("call, message", [
    (lambda: hxpp.sim_uniform(1_000_000, seed=1), "1000000 points need about 32 MB"),
    (lambda: hxpp.lhat_envelope(hxpp.datasets.redwood(), nsim=99, nbins=10_000, seed=1),
     "simulations of 10000 bins need about"),
    (lambda: hxpp.lhat(hxpp.datasets.cells(), nbins=1_000_000), "points in 1000000 bins need about"),
    (lambda: hxpp.strauss_fit(hxpp.datasets.cells(), r=0.1, ng=2000),
     "2000 x 2000 score locations need about 16 MB"),
])
def test_refused_with_the_amount(monkeypatch, call, message):
    monkeypatch.setenv("HXPP_MEMORY_LIMIT", "10000000")
    with pytest.raises(ValueError, match=message + r".*; this process may use 10 MB"):
        call()
    monkeypatch.delenv("HXPP_MEMORY_LIMIT")
    assert call() is not None
