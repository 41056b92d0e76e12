# The page is one file people mail, copy to a stick and open offline: it must
# stay small. Fails when it is larger than LIMIT bytes, and says by how much.
# Usage: cmake -DPAGE=<fdtd_slab.html> -DLIMIT=<bytes> -P check_page_size.cmake
if(NOT EXISTS "${PAGE}")
    message(FATAL_ERROR "no page at ${PAGE}")
endif()
file(SIZE "${PAGE}" size)
if(size GREATER LIMIT)
    math(EXPR over "${size} - ${LIMIT}")
    message(FATAL_ERROR "${PAGE} is ${size} bytes, ${over} over its limit of ${LIMIT}")
endif()
message(STATUS "${PAGE} is ${size} bytes, within its limit of ${LIMIT}")
