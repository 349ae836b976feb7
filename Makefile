# The two everyday commands:
#   make demo    build and run the main job on a shipped example
#   make check   build and pass every test, also under ASan + UBSan
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
DEPS    := g++ cmake make pkgconf binutils libgtest-dev libgmock-dev libbenchmark-dev

RELEASE  := $(BUILD)/release
SANITIZE := $(BUILD)/sanitize

.PHONY: all deps build demo check test test-sanitize bench bench-smoke clean

all: build

deps:
	@tools/ensure-deps $(DEPS)

$(RELEASE)/CMakeCache.txt: | deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release

$(SANITIZE)/CMakeCache.txt: | deps
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DHXPP_SANITIZE=ON

build: $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS)

demo: build
	$(RELEASE)/examples/uniform_pattern 10 42

test: build
	ctest --test-dir $(RELEASE) -j $(JOBS) --output-on-failure

test-sanitize: $(SANITIZE)/CMakeCache.txt
	cmake --build $(SANITIZE) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZE) -j $(JOBS) --output-on-failure

# The timings of docs/performance.md; bench-smoke only shows the benchmarks
# build and run (small sizes, timings not checked).
bench: build
	$(RELEASE)/bench/hxpp_bench

bench-smoke: build
	$(RELEASE)/bench/hxpp_bench --smoke --benchmark_min_time=0.01

check: test test-sanitize bench-smoke

clean:
	rm -rf $(BUILD)
