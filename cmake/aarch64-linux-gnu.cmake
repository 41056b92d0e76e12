# Cross build for 64-bit ARM with Debian 12's cross compiler
# (g++-aarch64-linux-gnu): the C and C++ runtime come with the compiler, every
# other arm64 library from the sysroot scripts/arm64-sysroot makes, Qt's tools
# (moc, uic, rcc) from the host's Qt of the same version. The tests and
# gtest_discover_tests run the arm64 programs under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(FDTD_ARM64_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build-arm64/sysroot"
    CACHE PATH "The arm64 sysroot (scripts/arm64-sysroot)")
get_filename_component(sysroot "${FDTD_ARM64_SYSROOT}" ABSOLUTE)
if(NOT EXISTS "${sysroot}/usr/lib/aarch64-linux-gnu")
    message(FATAL_ERROR "No arm64 sysroot in ${sysroot}: run scripts/arm64-sysroot")
endif()
set(CMAKE_SYSROOT "${sysroot}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FDTD_ARM64_SYSROOT)

# Libraries, headers and CMake packages from the sysroot only; programs from the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config (FFTW, and Qt's own find modules) reads the sysroot's .pc files.
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR} "${sysroot}/usr/lib/aarch64-linux-gnu/pkgconfig:${sysroot}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${sysroot}")

set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

# qemu-user runs the programs with the sysroot in place of / (-L). Its
# faccessat2 (qemu 7.2) does not look there, so Qt takes its plugin folder for
# missing (QFile::exists) and finds no platform plugin; named in QT_PLUGIN_PATH,
# the folder is listed through calls qemu does redirect.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L "${sysroot}"
    -E QT_PLUGIN_PATH=/usr/lib/aarch64-linux-gnu/qt6/plugins)
