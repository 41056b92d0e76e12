# The tags of the program's languages, in the order of texts/language.h, as
# page_languages; the page's build writes a file for each but Czech,
# fdtd_slab.LL.html, and the tests check each.
set(languages_header ${CMAKE_CURRENT_LIST_DIR}/../texts/language.h)
file(STRINGS ${languages_header} language_lines REGEX "\\{Language::[A-Za-z]+, \"[a-z]+\"")
set(page_languages)
foreach(line IN LISTS language_lines)
    string(REGEX REPLACE ".*\\{Language::[A-Za-z]+, \"([a-z]+)\".*" "\\1" tag "${line}")
    list(APPEND page_languages ${tag})
endforeach()
if(NOT page_languages)
    message(FATAL_ERROR "${languages_header}: no languages found")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${languages_header})
