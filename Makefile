# make run       — install what is missing, build, start the game in a window
# make test      — install what is missing, build with sanitizers, run every test (the fuzz
#                  targets replay their seed corpus)
# make fuzz-test — the fuzz targets as libFuzzer programs (a clang tree), a few seconds each
# make test-tsan — the engine, backend and server tests under ThreadSanitizer
# WERROR=ON turns warnings into errors (CI does).
JOBS ?= $(shell nproc)
WERROR ?= OFF

.PHONY: setup build build-test build-fuzz build-tsan run test fuzz-test test-tsan bench clean

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOKOTAMA_TESTS=OFF >/dev/null
	@cmake --build build -j $(JOBS)

# Line tables only (-g1): all that a sanitizer's report needs, and the full debug information of
# every header a unit includes made up a third of the build's time.
build-test: setup
	@cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
		-DPOKOTAMA_SANITIZE=ON -DPOKOTAMA_BENCH=OFF -DPOKOTAMA_WERROR=$(WERROR) >/dev/null
	@cmake --build build-test -j $(JOBS)

# libFuzzer comes with clang, so the fuzz targets have a tree of their own.
build-fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOKOTAMA_SANITIZE=ON \
		-DPOKOTAMA_FUZZ=ON -DPOKOTAMA_BENCH=OFF -DPOKOTAMA_WERROR=$(WERROR) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets

build-tsan: setup
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOKOTAMA_TSAN=ON -DPOKOTAMA_BENCH=OFF \
		-DPOKOTAMA_WERROR=$(WERROR) >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target engine_tests server_tests backend_tests

run: build
	./build/app/pokotama

test: build-test
	@scripts/test.sh build-test

fuzz-test: build-fuzz
	@scripts/test.sh build-fuzz -L fuzz

test-tsan: build-tsan
	@scripts/test.sh build-tsan -L '^(engine|server|backend)$$'

bench: setup
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPOKOTAMA_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)

clean:
	rm -rf build build-test build-fuzz build-tsan build-bench
