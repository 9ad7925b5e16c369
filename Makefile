# Front door of the build. `.ci/run` runs `make test`, `make tsan` and a short `make fuzz`.
# Knobs: JOBS (parallel jobs, default: every core), FUZZ_SECONDS (per fuzz target),
# PREFIX (where `make install` installs).
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
BUILD_TEST  := build/debug
BUILD_REL   := build/release
BUILD_FUZZ  := build/fuzz
BUILD_TSAN  := build/tsan

.PHONY: test tsan bench demo fuzz fuzz-corpus install deps clean

deps:
	scripts/deps

test: deps
	cmake --preset debug
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cd $(BUILD_TEST) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

tsan: deps
	cmake --preset tsan
	cmake --build $(BUILD_TSAN) -j $(JOBS)
	cd $(BUILD_TSAN) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake --preset release
	cmake --build $(BUILD_REL) -j $(JOBS)
	@for b in $(BUILD_REL)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# The command-line host on the FoodMart sample cube: every request of tools/demo/, in order.
demo: deps
	cmake --preset release
	cmake --build $(BUILD_REL) -j $(JOBS) --target kelvo-host
	@for request in tools/demo/*.xml; do \
	  echo "== $$request"; $(BUILD_REL)/tools/kelvo-host "$$request" || exit 1; echo; \
	done

fuzz: deps
	cmake --preset fuzz
	cmake --build $(BUILD_FUZZ) -j $(JOBS)
	scripts/fuzz $(BUILD_FUZZ) $(FUZZ_SECONDS) $(JOBS)

# Merges what `make fuzz` found into the seed corpora under fuzz/corpus/ (commit the result).
fuzz-corpus:
	scripts/fuzz --refresh $(BUILD_FUZZ)

install: deps
	cmake --preset release
	cmake --build $(BUILD_REL) -j $(JOBS) --target kelvo_platform kelvo kelvo_memory
	cmake --install $(BUILD_REL) --prefix $(PREFIX)

clean:
	rm -rf build
