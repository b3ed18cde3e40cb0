# Helpers that keep the per-folder CMake files short.
# Sources are globbed (with CONFIGURE_DEPENDS) so that adding a file to a folder needs no
# edit here.

# miravell_library(NAME FOLDER [DEPS lib...] [PRIVATE_DEPS lib...])
# A static library of every .cpp under src/FOLDER. Include root is src/, so code includes
# "base/GString.h" or "platform/files.h".
function(miravell_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY MIRAVELL_LIBRARIES ${name})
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()

# miravell_tool(NAME SOURCES... LIBS lib...)
function(miravell_tool name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
