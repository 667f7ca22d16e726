# Set-up, build and test in one command each. `make run` starts Lexorin; `make test` runs every
# test, also under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all deps build build-asan build-fuzz run test test-asan bench fuzz package clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLEXORIN_SANITIZE=ON -DLEXORIN_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS)

run: build
	@if [ -x $(BUILD)/gui/lexorin ]; then $(BUILD)/gui/lexorin $(FILE); \
	else $(BUILD)/cli/lexorin-cli --help; fi

test: build build-asan
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)

# The Debian package of both programs, $(BUILD)/lexorin_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	scripts/run-benchmarks.sh $(BUILD)

# The libFuzzer targets, built with clang under AddressSanitizer and UndefinedBehaviorSanitizer.
build-fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DLEXORIN_FUZZ=ON -DLEXORIN_TESTS=OFF -DLEXORIN_BENCH=OFF -DLEXORIN_GUI=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_class_round_trip fuzz_strings fuzz_context fuzz_side_file fuzz_archive fuzz_png fuzz_glossary fuzz_po

# Runs every fuzz target for FUZZ_SECONDS seconds.
fuzz: build-fuzz
	scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
