# Front door of the build. `make test` is what CI runs.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
BUILD_TEST  := build/debug
BUILD_REL   := build/release
BUILD_FUZZ  := build/fuzz

.PHONY: test bench fuzz deps clean

deps:
	scripts/deps

test: deps
	cmake --preset debug
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cd $(BUILD_TEST) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake --preset release
	cmake --build $(BUILD_REL) -j $(JOBS)
	@for b in $(BUILD_REL)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

fuzz: deps
	cmake --preset fuzz
	cmake --build $(BUILD_FUZZ) -j $(JOBS)
	scripts/fuzz $(BUILD_FUZZ)/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
