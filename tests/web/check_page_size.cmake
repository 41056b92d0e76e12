# The page is one file people mail, copy to a stick and open offline: it must
# stay small, in every language and as the site's page. Fails when any of
# PAGES (comma-separated) is missing or larger than LIMIT bytes, and says by
# how much; tells the size of each.
# Usage: cmake -DPAGES=<fdtd_slab.html>,<fdtd_slab.en.html>,... -DLIMIT=<bytes> -P check_page_size.cmake
string(REPLACE "," ";" pages "${PAGES}")
if(NOT pages)
    message(FATAL_ERROR "no pages given")
endif()
set(failed)
foreach(page IN LISTS pages)
    if(NOT EXISTS "${page}")
        message(SEND_ERROR "no page at ${page}")
        set(failed 1)
        continue()
    endif()
    file(SIZE "${page}" size)
    if(size GREATER LIMIT)
        math(EXPR over "${size} - ${LIMIT}")
        message(SEND_ERROR "${page} is ${size} bytes, ${over} over its limit of ${LIMIT}")
        set(failed 1)
    else()
        message(STATUS "${page} is ${size} bytes, within its limit of ${LIMIT}")
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "a page is missing or over its limit")
endif()
