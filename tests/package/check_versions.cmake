# The release's version lives in the CMake project; the documents that name
# it must name the same one: the manual page's header, the newest changelog
# entry and the newest AppStream release.
# Usage: cmake -DVERSION=x.y.z -DSOURCE_DIR=... -P check_versions.cmake
function(expect_version file pattern what)
  file(READ "${SOURCE_DIR}/${file}" text)
  string(REGEX MATCH "${pattern}" found "${text}")
  if(NOT found)
    message(SEND_ERROR "${file}: no ${what} found")
  elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(SEND_ERROR "${file}: ${what} is ${CMAKE_MATCH_1}, the project's version is ${VERSION}")
  else()
    message(STATUS "${file}: ${what} ${CMAKE_MATCH_1}")
  endif()
endfunction()

expect_version(packaging/velmora.1 "\\.TH VELMORA 1 [^ ]+ \"Velmora ([^\"]+)\"" "manual page version")
expect_version(packaging/changelog "^velmora \\(([^)]+)\\)" "newest changelog entry")
expect_version(ui/resources/io.github.velmora.Velmora.metainfo.xml "<release version=\"([^\"]+)\"" "newest release")
