# make run   — install what is missing, build, start the game in a window
# make test  — install what is missing, build with sanitizers, run every test
JOBS ?= $(shell nproc)

.PHONY: setup build build-test run test bench clean

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOKOTAMA_TESTS=OFF >/dev/null
	@cmake --build build -j $(JOBS)

build-test: setup
	@cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DPOKOTAMA_SANITIZE=ON -DPOKOTAMA_BENCH=OFF >/dev/null
	@cmake --build build-test -j $(JOBS)

run: build
	./build/app/pokotama

test: build-test
	@scripts/test.sh build-test

bench: setup
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPOKOTAMA_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)

clean:
	rm -rf build build-test build-bench
