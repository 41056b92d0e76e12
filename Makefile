# The ways in: `make run` builds and starts the program, `make test` builds
# and runs every test, `make test-asan` does the same under AddressSanitizer
# and UndefinedBehaviorSanitizer, `make package` builds the Debian package,
# `make bench` builds and runs the benchmarks (bench/README.md). All install
# missing Debian packages first.
.PHONY: run test test-asan package bench build deps

deps:
	./scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default -j$$(nproc)

run: build
	./build/app/fdtd_slab

test: build
	ctest --preset default -j$$(nproc)

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j$$(nproc)
	ctest --preset asan -j$$(nproc)

package: build
	cmake --build --preset default --target package

bench: deps
	./scripts/run-benchmarks
