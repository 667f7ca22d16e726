# Set-up, build and test in one command each. `make run` starts Lexorin; `make test` runs every
# test, also under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan

.PHONY: all deps build build-asan run test test-asan bench clean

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
	@if [ -x $(BUILD)/app/gui/lexorin ]; then $(BUILD)/app/gui/lexorin $(FILE); \
	else $(BUILD)/cli/lexorin-cli --help; fi

test: build build-asan
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	scripts/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
