"""Builds the extension module hxpp._hxpp with the project's CMake build
(python/CMakeLists.txt) for the interpreter that runs this script, and puts
it and the shipped data sets beside the package's Python sources."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def project_version() -> str:
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(hxpp\s+VERSION\s+([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext: Extension) -> None:
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        stage = build / "stage"
        jobs = str(min(os.cpu_count() or 2, 8))
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        "-DHXPP_PYTHON=ON", "-DHXPP_BUILD_TESTS=OFF", "-DHXPP_BUILD_BENCH=OFF",
                        f"-DPython_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "_hxpp", "-j", jobs], check=True)
        shutil.rmtree(stage, ignore_errors=True)
        subprocess.run(["cmake", "--install", str(build), "--component", "python",
                        "--prefix", str(stage)], check=True)
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve()
        target.parent.mkdir(parents=True, exist_ok=True)
        built = next((stage / "hxpp").glob("_hxpp*.so"))
        shutil.copyfile(built, target)
        for generated in ("data", "_version.py"):
            src, dst = stage / "hxpp" / generated, target.parent / generated
            if src.is_dir():
                shutil.copytree(src, dst, dirs_exist_ok=True)
            else:
                shutil.copyfile(src, dst)


setup(version=project_version(),
      ext_modules=[Extension("hxpp._hxpp", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
