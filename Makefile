# The two everyday commands:
#   make demo    build and run the main job: hxpp demo on the shipped data sets
#   make check   build and pass every test, also under ASan + UBSan, and the
#                threaded ones under ThreadSanitizer
# and, with clang:
#   make fuzz FUZZ_SECONDS=N   run every fuzz target for N seconds
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
DEPS    := g++ cmake make pkgconf binutils libgtest-dev libgmock-dev libbenchmark-dev \
           libcli11-dev libfmt-dev nlohmann-json3-dev libcairo2-dev libgdal-dev gdal-bin
FUZZ_DEPS := clang libclang-rt-14-dev llvm cmake make
FUZZ_SECONDS ?= 60
FUZZ_JOBS    ?= 4

RELEASE  := $(BUILD)/release
SANITIZE := $(BUILD)/sanitize
TSAN     := $(BUILD)/tsan
FUZZ     := $(BUILD)/fuzz

.PHONY: all deps fuzz-deps build demo check test test-sanitize test-tsan fuzz fuzz-build bench bench-smoke bench-window-index bench-envelope bench-lest clean

all: build

deps:
	@tools/ensure-deps $(DEPS)

fuzz-deps:
	@tools/ensure-deps $(FUZZ_DEPS)

$(RELEASE)/CMakeCache.txt: | deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release

$(SANITIZE)/CMakeCache.txt: | deps
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DHXPP_SANITIZE=ON

$(TSAN)/CMakeCache.txt: | deps
	cmake -S . -B $(TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHXPP_TSAN=ON -DHXPP_BUILD_BENCH=OFF

build: $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS)

demo: build
	$(RELEASE)/cli/hxpp demo --output-dir $(BUILD)/demo

test: build
	ctest --test-dir $(RELEASE) -j $(JOBS) --output-on-failure

test-sanitize: $(SANITIZE)/CMakeCache.txt
	cmake --build $(SANITIZE) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZE) -j $(JOBS) --output-on-failure

# The tests of threaded code (CTest label "threads") under ThreadSanitizer.
test-tsan: $(TSAN)/CMakeCache.txt
	cmake --build $(TSAN) -j $(JOBS)
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --test-dir $(TSAN) -L threads -j $(JOBS) --output-on-failure

# The timings of docs/performance.md; bench-smoke only shows the benchmarks
# build and run (small sizes, timings not checked).
bench: build
	$(RELEASE)/bench/hxpp_bench

bench-smoke: build
	$(RELEASE)/bench/hxpp_bench --smoke --benchmark_min_time=0.01
	$(RELEASE)/bench/hxpp_envelope_bench --smoke
	$(RELEASE)/bench/hxpp_window_index_bench --smoke
	$(RELEASE)/bench/hxpp_summary_bench --smoke

# The window index table of docs/performance.md.
bench-window-index: build
	$(RELEASE)/bench/hxpp_window_index_bench

# An envelope of 2499 simulations through the analysis layer (docs/performance.md).
bench-envelope: build
	$(RELEASE)/bench/hxpp_envelope_bench

# spatstat's Lest (isotropic) against the core's threaded L-hat, in one R
# session (docs/performance.md).
LEST_DEPS := r-base-core r-cran-spatstat.explore
bench-lest: build
	@tools/ensure-deps $(LEST_DEPS)
	Rscript bench/lest_comparison.R $(RELEASE)/bench/hxpp_lhat_time

check: test test-sanitize test-tsan r-check python-check bench-smoke

$(FUZZ)/CMakeCache.txt: | deps fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DHXPP_FUZZ=ON -DHXPP_BUILD_TESTS=OFF -DHXPP_BUILD_BENCH=OFF

fuzz-build: $(FUZZ)/CMakeCache.txt
	cmake --build $(FUZZ) -j $(JOBS) --target fuzz

# Every target for FUZZ_SECONDS seconds, FUZZ_JOBS of them at a time; fails
# on any finding (the input is kept under $(FUZZ)/artifacts/<target>/).
fuzz: fuzz-build
	tools/run-fuzz $(FUZZ) $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf $(BUILD)

# ---- R package ---------------------------------------------------------------
#   make r-package   stage the package with the library's sources, R CMD build
#   make r-check     R CMD check --no-manual of the tarball (errors, warnings, notes fail)
R_DEPS  := r-base-core r-cran-testthat r-cran-spatstat.geom r-cran-spatstat.explore \
           r-cran-future r-cran-future.apply r-cran-knitr r-cran-rmarkdown pandoc \
           r-cran-progressr r-cran-sf r-cran-future.batchtools
R_BUILD := $(BUILD)/r

.PHONY: r-deps r-package r-check bench-r-envelope bench-r-lhat bench-fitted bench-summary

r-deps: deps
	@tools/ensure-deps $(R_DEPS)

r-package: r-deps
	tools/stage-r-package $(R_BUILD)

r-check: r-package
	tools/check-r-package $(R_BUILD)

# The R package's envelope benchmark of docs/performance.md.
bench-r-envelope: r-package
	mkdir -p $(R_BUILD)/lib
	R CMD INSTALL -l $(R_BUILD)/lib $(R_BUILD)/hxpp_*.tar.gz
	R_LIBS=$(R_BUILD)/lib Rscript bench/r_envelope.R 3

# L-hat of a million points from R on 1 and 15 threads (docs/performance.md).
bench-r-lhat: r-package
	mkdir -p $(R_BUILD)/lib
	R CMD INSTALL -l $(R_BUILD)/lib $(R_BUILD)/hxpp_*.tar.gz
	R_LIBS=$(R_BUILD)/lib Rscript bench/r_lhat.R 5 1 15

# The summary functions beside spatstat in one R session, then the same
# workloads through the CLI (docs/summary-functions.md); BENCH_THREADS threads.
BENCH_THREADS ?= 8
bench-summary: build r-package
	mkdir -p $(R_BUILD)/lib
	R CMD INSTALL -l $(R_BUILD)/lib $(R_BUILD)/hxpp_*.tar.gz
	R_LIBS=$(R_BUILD)/lib Rscript bench/summary_comparison.R $(BENCH_THREADS)
	HXPP=$(RELEASE)/cli/hxpp bench/summary_cli.sh $(BENCH_THREADS)

# The overhead of a chunk as a future.batchtools job and as a task on a dask
# LocalCluster (docs/performance.md).
.PHONY: bench-scaleout
bench-scaleout: r-package python
	mkdir -p $(R_BUILD)/lib
	R CMD INSTALL -l $(R_BUILD)/lib $(R_BUILD)/hxpp_*.tar.gz
	R_LIBS=$(R_BUILD)/lib Rscript bench/r_scaleout.R 800 16
	PYTHONPATH=$(BUILD)/python $(PYTHON) python/bench/scaleout_overhead.py 800 5 20 100

# Simulations in windows beside spatstat in one R session, the CLI beside
# them (docs/performance.md).
.PHONY: bench-window-sim
bench-window-sim: build r-deps
	bench/window_sim.sh 10

# Fitted models beside spatstat's kppm and dg.test, and the bootstrap and
# two-stage timings, in one R session (docs/fitted-models.md).
FITTED_DEPS := r-cran-spatstat.model
bench-fitted: r-package
	@tools/ensure-deps $(FITTED_DEPS)
	mkdir -p $(R_BUILD)/lib
	R CMD INSTALL -l $(R_BUILD)/lib $(R_BUILD)/hxpp_*.tar.gz
	R_LIBS=$(R_BUILD)/lib Rscript bench/fitted_spatstat.R

# The CTest host_stream_matches_r compares the host substitute with Rscript.
test test-sanitize: r-deps

# ---- Python package ------------------------------------------------------------
#   make python        build the extension module and lay the package out in build/python
#   make python-check  make python, then pytest on python/tests
# Always Debian's interpreter: the python3 first on PATH may be another one
# that does not see Debian's pybind11, NumPy and pytest.
PYTHON  ?= /usr/bin/python3
# python3-venv, -pip, -setuptools, -wheel: the test of pip install --no-build-isolation;
# python3-tqdm: the optional progress bar (progress=True), tested when present.
# python3-shapely, -geopandas, -pyproj: the optional GIS types; python3-distributed: dask.
PY_DEPS := python3-dev python3-pybind11 pybind11-dev python3-numpy python3-pytest \
           python3-hypothesis python3-matplotlib python3-venv python3-pip python3-setuptools \
           python3-wheel python3-tqdm python3-shapely python3-geopandas python3-pyproj \
           python3-distributed
PY_BUILD := $(BUILD)/pyext

.PHONY: python-deps python python-check python-bench

python-deps: deps
	@tools/ensure-deps $(PY_DEPS)

$(PY_BUILD)/CMakeCache.txt: | python-deps
	cmake -S . -B $(PY_BUILD) -DCMAKE_BUILD_TYPE=Release -DHXPP_PYTHON=ON \
	  -DHXPP_BUILD_TESTS=OFF -DHXPP_BUILD_BENCH=OFF -DPython_EXECUTABLE=$(PYTHON)

python: $(PY_BUILD)/CMakeCache.txt
	cmake --build $(PY_BUILD) -j $(JOBS) --target _hxpp
	rm -rf $(BUILD)/python/hxpp
	cmake --install $(PY_BUILD) --component python --prefix $(BUILD)/python

# The seed identity tests run the CLI of the release build; the docstrings'
# examples run too. pytest's exit status 5 (no tests collected) fails the
# target like any other failure.
python-check: python build
	PYTHONPATH=$(BUILD)/python HXPP_CLI=$(RELEASE)/cli/hxpp \
	  $(PYTHON) -m pytest -q -p no:cacheprovider python/tests
	PYTHONPATH=$(BUILD)/python $(PYTHON) -m pytest -q -p no:cacheprovider --doctest-modules \
	  $(BUILD)/python/hxpp

# The Python figures of docs/performance.md.
python-bench: python
	PYTHONPATH=$(BUILD)/python $(PYTHON) python/bench/bench_python.py
