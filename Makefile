# The two everyday commands:
#   make demo    build and run the main job: hxpp demo on the shipped data sets
#   make check   build and pass every test, also under ASan + UBSan
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
DEPS    := g++ cmake make pkgconf binutils libgtest-dev libgmock-dev libbenchmark-dev \
           libcli11-dev libfmt-dev nlohmann-json3-dev libcairo2-dev

RELEASE  := $(BUILD)/release
SANITIZE := $(BUILD)/sanitize

.PHONY: all deps build demo check test test-sanitize clean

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
	$(RELEASE)/cli/hxpp demo --output-dir $(BUILD)/demo

test: build
	ctest --test-dir $(RELEASE) -j $(JOBS) --output-on-failure

test-sanitize: $(SANITIZE)/CMakeCache.txt
	cmake --build $(SANITIZE) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZE) -j $(JOBS) --output-on-failure

check: test test-sanitize

clean:
	rm -rf $(BUILD)
