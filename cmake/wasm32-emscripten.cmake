# WebAssembly build with Debian 12's emscripten (em++), whose test programs
# run under node: Debian's own toolchain file sets the compilers, the ".js"
# suffix and node as CMAKE_CROSSCOMPILING_EMULATOR, through which ctest and
# gtest_discover_tests run them. Debian ships emscripten's system libraries
# (libc, libc++ with and without exceptions) built, so nothing is built on
# first use.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# WebAssembly has no floating-point exception flags: the program notes the
# faults itself, named here rather than left to what <cfenv> declares. The
# program's errors are exceptions, which emscripten ignores unless told to.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -DFDTD_NO_FP_FLAGS")

# Each test program is one .js file with its module inside: node 20 cannot
# load a separate .wasm file from emscripten 3.1.6 (its fetch is handed a
# path). The exit status is main's, and the memory grows as the tests need.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1")

# em++ optimises the JavaScript it links with node and node-acorn, which
# Debian installs in /usr/share/nodejs; Debian's node looks there, a node from
# elsewhere (NodeSource's) only when NODE_PATH names it.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
