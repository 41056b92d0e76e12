# The ways in: `make run` builds and starts the program, `make test` builds
# and runs every test, `make test-asan` does the same under AddressSanitizer
# and UndefinedBehaviorSanitizer, `make test-double` runs the core, plot and
# physics tests in double arithmetic, `make test-clang` builds everything with
# clang and runs the quick tests, `make test-arm64` cross-builds for arm64 and
# runs the tests under qemu, `make test-wasm` builds the core and plot tests
# for WebAssembly and runs them under node, `make package` builds the Debian
# package, `make bench` builds and runs the benchmarks (bench/README.md), `make
# web` builds the page, build-web/fdtd_slab.html, and the site to host,
# build-web/site/, and `make bench-web` measures
# it. All install missing Debian packages first: `make run` only those for
# building and running the program, `make test-arm64`, `make test-wasm` and
# `make web` those for their builds, the others the full set
# (scripts/install-deps).
.PHONY: run test test-asan test-double test-clang test-arm64 test-wasm package bench web bench-web build deps deps-run

deps-run:
	./scripts/install-deps run

deps:
	./scripts/install-deps full

# Only the program: no tests or benchmarks configured or built.
run: deps-run
	cmake --preset run
	cmake --build --preset run -j$$(nproc)
	./build/app/fdtd_slab

build: deps
	cmake --preset default
	cmake --build --preset default -j$$(nproc)

test: build
	ctest --preset default -j$$(nproc)

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j$$(nproc)
	ctest --preset asan -j$$(nproc)

# The core, the plot and the physics in double arithmetic, as on processors
# without the x87 type (sim/extended.h).
test-double: deps
	cmake --preset double
	cmake --build --preset double -j$$(nproc)
	ctest --preset double -j$$(nproc)

# Every target built with Debian's default clang (14), warnings as errors, and
# the core, plot, physics, window and memory tests run (build-clang/);
# `make test-clang CLANG=16` does the same with clang-16 (build-clang-16/).
# The preset is named as the Debian package that brings its compiler.
CLANG_PRESET = clang$(if $(CLANG),-$(CLANG))
test-clang: deps
	./scripts/install-deps $(CLANG_PRESET)
	cmake --preset $(CLANG_PRESET)
	cmake --build --preset $(CLANG_PRESET) -j$$(nproc)
	ctest --preset $(CLANG_PRESET) -j$$(nproc)

# The arm64 libraries come from a sysroot of Debian's arm64 packages in
# build-arm64/sysroot, made once and reused (scripts/arm64-sysroot).
test-arm64:
	./scripts/test-arm64

# The core and plot tests built with Debian's em++ (emscripten) and run under
# node, in double arithmetic and without floating-point flags (build-wasm/).
test-wasm:
	./scripts/install-deps wasm
	cmake --preset wasm
	cmake --build --preset wasm -j$$(nproc)
	ctest --preset wasm -j$$(nproc)

package: deps
	cmake --preset package
	cmake --build --preset package -j$$(nproc)
	cpack --preset package

bench: deps
	./scripts/run-benchmarks

# The page: the core and the plot compiled with em++ into one HTML file that
# works offline from disk, and the same page as an app to host, in
# build-web/site/ (web/).
web:
	./scripts/install-deps web
	cmake -S web -B build-web -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
	cmake --build build-web -j$$(nproc)

# The page's speed in Chromium against the desktop's run loop, in one run.
bench-web: deps web
	./scripts/run-web-benchmark
