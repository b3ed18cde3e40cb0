# Helpers that keep the per-folder CMake files short.
# Sources are globbed (with CONFIGURE_DEPENDS) so that adding a file to a folder needs no
# edit here.

# miravell_library(NAME FOLDER [DEPS lib...] [PRIVATE_DEPS lib...])
# A static library of every .cpp under src/FOLDER. Include root is src/, so code includes
# "base/GString.h" or "platform/files.h".
function(miravell_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  if(NOT sources)
    # A folder whose first sources are still to come: headers only for now.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# miravell_tests(NAME FOLDER LIBS...)
# One GoogleTest program of every .cpp under tests/FOLDER, registered with CTest.
function(miravell_tests name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} miravell_test_support GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set(environment "")
  if(name IN_LIST MIRAVELL_TESTS_WITHOUT_LEAK_CHECK)
    set(environment ASAN_OPTIONS=detect_leaks=0)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit ENVIRONMENT "${environment}")
endfunction()

# miravell_tool(NAME SOURCES... LIBS lib...)
function(miravell_tool name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# miravell_declared_libs(OUT SOURCE)
# The libraries a fuzz target or benchmark names on a line "// links: lib lib ..." of its
# source; miravell_base when it names none.
function(miravell_declared_libs out source)
  file(STRINGS ${source} lines REGEX "^// links:")
  set(libs "")
  foreach(line ${lines})
    string(REGEX REPLACE "^// links:[ ]*" "" names "${line}")
    separate_arguments(names)
    list(APPEND libs ${names})
  endforeach()
  if(NOT libs)
    set(libs miravell_base)
  endif()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
