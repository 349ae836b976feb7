"""The package installs offline with pip from the source tree and works from
anywhere (the data sets travel with it)."""

import os
import pathlib
import shutil
import subprocess
import venv

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


@pytest.mark.skipif(shutil.which("cmake") is None, reason="needs cmake")
def test_pip_installs_the_package_offline(tmp_path):
    env_dir = tmp_path / "venv"
    venv.create(env_dir, system_site_packages=True, with_pip=True)
    python = env_dir / "bin" / "python"
    environ = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    # A copy of the tree, so that the build leaves the checkout alone.
    src = tmp_path / "src"
    shutil.copytree(ROOT, src, ignore=shutil.ignore_patterns("build", ".git", "__pycache__",
                                                              "*.egg-info"))
    subprocess.run([python, "-m", "pip", "install", "--no-build-isolation", "--no-index",
                    "--no-deps", "-q", str(src)], check=True, env=environ, cwd=tmp_path)
    code = ("import hxpp, numpy; l = hxpp.lhat(hxpp.datasets.cells()); "
            "print(hxpp.__version__, l.t.size, type(l.lhat).__name__)")
    out = subprocess.run([python, "-c", code], check=True, env=environ, cwd=tmp_path,
                         capture_output=True, text=True)
    assert out.stdout.split()[1:] == ["100", "ndarray"]
