# Read by cpack just before it packs (CPACK_PROJECT_CONFIG_FILE). Every member
# of the package, and every file in it, carries the time SOURCE_DATE_EPOCH
# names; without one in the environment, that of the changelog's latest entry,
# as Debian's own tools take it, so that two builds of one commit give the same
# bytes. A value set in the environment wins.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    execute_process(
        COMMAND dpkg-parsechangelog --file "${CPACK_FDTD_CHANGELOG}" --show-field Timestamp
        OUTPUT_VARIABLE latest_entry OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(ENV{SOURCE_DATE_EPOCH} "${latest_entry}")
endif()
