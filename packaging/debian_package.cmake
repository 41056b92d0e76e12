# `make package` turns the install rules into a Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fdtd-slab)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The project has no mail domain; the reserved .invalid domain says so.
set(CPACK_PACKAGE_CONTACT "The fdtd-slab developers <fdtd-slab@developers.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "1D FDTD simulation of an electromagnetic pulse crossing a slab")
set(CPACK_PACKAGE_DESCRIPTION
"A desktop program that shows an electromagnetic pulse travelling through a
flat slab of material. The electric field along a one-dimensional FDTD grid is
redrawn after every time step: the pulse is partly reflected at the slab's
faces, slows down inside it and is absorbed if the slab conducts. The slab's
permittivity, conductivity and thickness are chosen in the window.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so not found by shlibdeps: Liberation Sans, the window's font.
# The xcb platform plugin comes with libqt6gui6, which shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# Qt's Wayland platform plugin: without it a Wayland desktop runs the program
# through Xwayland, slower; with it the program is a Wayland client of its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

# The package's dates come from the changelog unless SOURCE_DATE_EPOCH is set.
set(CPACK_FDTD_CHANGELOG ${CMAKE_CURRENT_SOURCE_DIR}/changelog)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/source_date.cmake)

include(CPack)
