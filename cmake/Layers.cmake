# harrowmere_layer(<target> [FILES_IN <folder>...] [TREES <folder>...] [EXCEPT <folder>...] [USES <target>...])
#
# One library for one layer: the sources directly in FILES_IN and anywhere below TREES, less those below EXCEPT.
# It links only USES, so a call into a layer above fails to link in the layer's own tests.
function(harrowmere_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FILES_IN;TREES;EXCEPT;USES")
  set(sources)
  foreach(folder IN LISTS arg_FILES_IN)
    file(GLOB found CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(folder IN LISTS arg_TREES)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(folder IN LISTS arg_EXCEPT)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
  endforeach()

  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src/cpp)
  target_link_libraries(${target} PUBLIC ${arg_USES})
endfunction()
