"""The Strauss pseudo-likelihood: score and fit, as the CLI computes them."""

import numpy as np
import pytest

import hxpp
from clitools import csv_columns, region_arg, write_pattern


def test_fit_is_the_clis(cli, tmp_path, dataset):
    name, p = dataset
    out = cli("fit-strauss", write_pattern(tmp_path / f"{name}.csv", p), "--region",
              region_arg(p.rect), "--r", 0.07)
    cols = csv_columns(out)
    fit = hxpp.strauss_fit(p, r=0.07)  # one default grid in every front end
    assert (fit.c, fit.target, fit.ng) == (cols["c"][0], cols["target"][0], cols["ng"][0])
    assert 0 <= fit.c <= 1 and fit.ng == 100 and fit.r == 0.07


def test_score_is_increasing_with_its_zero_at_the_fit():
    p = hxpp.datasets.japanesepines()
    fit = hxpp.strauss_fit(p, r=0.07, ng=30)
    assert fit.sign_change and fit.score_lower < 0 < fit.score_upper
    cs = np.linspace(0.05, 1, 12).reshape(3, 4)
    scores = hxpp.strauss_score(p, c=cs, r=0.07, ng=30)
    assert scores.shape == (3, 4) and (np.diff(scores.ravel()) > 0).all()
    assert hxpp.strauss_score(p, c=cs[1, 2], r=0.07, ng=30) == scores[1, 2]
    assert abs(hxpp.strauss_score(p, c=fit.c, r=0.07, ng=30)) < 1e-8
    # the target is the offset of the score
    shifted = hxpp.strauss_score(p, c=cs, r=0.07, ng=30, target=fit.target + 0.5)
    assert np.allclose(shifted, scores - 0.5, rtol=0, atol=1e-12)


@pytest.mark.parametrize("call, error, words", [
    (lambda p: hxpp.strauss_fit(p, r=0.5), ValueError, "r"),
    (lambda p: hxpp.strauss_fit(p, r=0), ValueError, "r"),
    (lambda p: hxpp.strauss_fit(p, r=0.07, ng=1), ValueError, "ng"),
    (lambda p: hxpp.strauss_fit(p, r="0.07"), TypeError, "`r`"),
    (lambda p: hxpp.strauss_score(p, c=-0.1, r=0.07), ValueError, "`c` must be finite"),
    (lambda p: hxpp.strauss_score(p, c=[0.5, np.nan], r=0.07), ValueError, "`c` must be finite"),
    (lambda p: hxpp.strauss_score(p, c="a", r=0.07), TypeError, "`c` must be numeric"),
])
def test_bad_arguments_raise(call, error, words):
    with pytest.raises(error, match=words):
        call(hxpp.datasets.cells())
