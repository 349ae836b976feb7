"""Plots: drawn with matplotlib when asked, which is imported only then."""

import subprocess
import sys

import numpy as np
import pytest

import hxpp

matplotlib = pytest.importorskip("matplotlib")
matplotlib.use("Agg")


def test_importing_hxpp_leaves_matplotlib_alone():
    code = "import sys, hxpp; hxpp.lhat(hxpp.datasets.cells()); print('matplotlib' in sys.modules)"
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    assert out.stdout.strip() == "False"


def test_lhat_plot_draws_the_curve_and_the_line(tmp_path):
    l = hxpp.lhat(hxpp.datasets.redwood())
    ax = hxpp.plot(l)
    labels = [line.get_label() for line in ax.get_lines()]
    assert labels == ["L = t", "L-hat"]
    x, y = ax.get_lines()[1].get_data()
    assert np.array_equal(x[1:], l.t) and np.array_equal(y[1:], l.lhat) and x[0] == y[0] == 0
    assert ax.get_xlim() == (0, l.t[-1])
    ax.figure.savefig(tmp_path / "lhat.png")
    assert (tmp_path / "lhat.png").stat().st_size > 0


@pytest.mark.parametrize("pointwise", [False, True])
def test_envelope_plot_shows_the_global_band_and_the_pointwise_band_when_asked(pointwise):
    env = hxpp.lhat_envelope(hxpp.datasets.cells(), nsim=39, seed=1)
    ax = env.plot(pointwise=pointwise)
    bands = [c.get_label() for c in ax.collections]
    assert bands[0].startswith("95% global envelope")
    assert len(bands) == (2 if pointwise else 1)
    assert "39 uniform simulations" in ax.get_title()


def test_plot_refuses_other_objects():
    with pytest.raises(TypeError):
        hxpp.plot([1, 2, 3])


@pytest.mark.parametrize("result", [
    lambda: hxpp.gest(hxpp.datasets.cells()),
    lambda: hxpp.summary_envelope(hxpp.datasets.cells(), functions=("L", "G"), nsim=9, seed=1),
    lambda: hxpp.cluster_fit(hxpp.datasets.redwood()),
    lambda: hxpp.fitted_test(hxpp.strauss_fit(hxpp.datasets.cells(), r=0.05), 9, 9, seed=1),
], ids=["summary function", "summary envelope", "cluster fit", "fitted test"])
def test_every_result_draws(result):
    drawn = result().plot()
    axes = drawn if isinstance(drawn, (list, tuple, np.ndarray)) else [drawn]
    assert all(ax.get_title() for ax in axes)
