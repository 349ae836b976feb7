"""Shared fixtures: the shipped data sets and the command-line tool."""

import os
import pathlib
import subprocess

import pytest
from hypothesis import settings

import hxpp

# Examples are not kept between runs: nothing is written into the tree.
settings.register_profile("hxpp", database=None)
settings.load_profile("hxpp")


@pytest.fixture(scope="session")
def cli():
    """Runs the command-line tool named by HXPP_CLI (make python-check sets it);
    returns its standard output."""
    path = os.environ.get("HXPP_CLI")
    if not path or not pathlib.Path(path).is_file():
        pytest.skip("HXPP_CLI does not name the built command-line tool")

    def run(*args):
        done = subprocess.run([path, *map(str, args)], capture_output=True, text=True)
        assert done.returncode == 0, done.stderr
        return done.stdout

    return run


@pytest.fixture(scope="session", params=hxpp.datasets.NAMES)
def dataset(request):
    return request.param, hxpp.datasets.load(request.param)

