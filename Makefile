# The ways in: `make run` builds and starts the program, `make test` builds
# and runs every test, `make package` builds the Debian package. All install
# missing Debian packages first.
.PHONY: run test package build deps

deps:
	./scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default -j$$(nproc)

run: build
	./build/app/fdtd_slab

test: build
	ctest --preset default -j$$(nproc)

package: build
	cmake --build --preset default --target package
