# The packaged build is compiled and linked with Debian's hardening flags, as
# dpkg-buildflags gives them to every Debian package with hardening=+all
# (fortify, stack protector, PIE, -z relro -z now). None of them touches the
# arithmetic: -ffp-contract=off and the rest of the project's flags stay.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(fdtd_debian_build_flags variable result)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${variable}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${result} ${flags} PARENT_SCOPE)
endfunction()

fdtd_debian_build_flags(CPPFLAGS cppflags)
fdtd_debian_build_flags(CXXFLAGS cxxflags)
fdtd_debian_build_flags(LDFLAGS ldflags)
foreach(flag IN LISTS cppflags cxxflags ldflags)
    if(flag MATCHES "fast-math|ffp-contract")
        message(FATAL_ERROR "dpkg-buildflags gives ${flag}, which changes the arithmetic")
    endif()
endforeach()
add_compile_options(${cppflags} ${cxxflags})
add_link_options(${ldflags})
message(STATUS "Debian build flags: ${cppflags} ${cxxflags} ${ldflags}")

# Two builds of one commit in different build folders make the same program.
# The package strips the debug information, but the build ID sums it up, paths
# and all. dpkg-buildflags maps the source folder to "."; the build folder is
# mapped to "build" (the later map wins), and moc includes each header by its
# name on the include path rather than by a path that climbs out of the build
# folder.
add_compile_options(-ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
set(CMAKE_AUTOMOC_PATH_PREFIX ON)
