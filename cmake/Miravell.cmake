# Helpers that keep the per-folder CMake files short.
# Sources are globbed (with CONFIGURE_DEPENDS) so that adding a file to a folder needs no
# edit here.

# Each library sees only the headers of the libraries it declares. A library's headers are
# published through a folder of its own under build/views/ that holds a link to its source
# folder (an engine library) or to its interface headers (a platform piece); linking a library
# adds its view to the include path, so an include that runs the wrong way does not compile.
set(MIRAVELL_VIEWS ${CMAKE_BINARY_DIR}/views)

# miravell_view(OUT NAME LINK TARGET): makes build/views/NAME/LINK point at TARGET and
# returns the view folder.
function(miravell_view out name link target)
  set(view ${MIRAVELL_VIEWS}/${name})
  get_filename_component(parent ${view}/${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${target} ${view}/${link} SYMBOLIC)
  set(${out} ${view} PARENT_SCOPE)
endfunction()

# miravell_library(NAME FOLDER [DEPS lib...] [PRIVATE_DEPS lib...])
# A static library of every .cpp under src/FOLDER; its code includes "FOLDER/Name.h" and the
# headers of the libraries in DEPS (and of theirs).
function(miravell_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  miravell_view(view ${name} ${folder} ${PROJECT_SOURCE_DIR}/src/${folder})
  miravell_add_library(${name} ${folder} ${view} "${ARG_DEPS}" "${ARG_PRIVATE_DEPS}")
endfunction()

# miravell_platform_library(NAME PIECE HEADERS h... [DEPS lib...] [PRIVATE_DEPS lib...])
# A piece of the platform layer: every .cpp under src/platform/PIECE. Its users see only its
# interface headers src/platform/HEADERS ("platform/files.h"); inside the platform the pieces
# may use each other's internals.
function(miravell_platform_library name piece)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS;PRIVATE_DEPS" ${ARGN})
  foreach(header ${ARG_HEADERS})
    miravell_view(view ${name} platform/${header} ${PROJECT_SOURCE_DIR}/src/platform/${header})
  endforeach()
  miravell_view(internals platform-internals platform ${PROJECT_SOURCE_DIR}/src/platform)
  miravell_add_library(${name} platform/${piece} ${view} "${ARG_DEPS}" "${ARG_PRIVATE_DEPS}")
  target_include_directories(${name} PRIVATE ${internals})
endfunction()

function(miravell_add_library name folder view deps private_deps)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  if(NOT sources)
    # A folder of headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${view})
    target_link_libraries(${name} INTERFACE ${deps})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${view})
  target_link_libraries(${name} PUBLIC ${deps} PRIVATE ${private_deps})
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
  add_dependencies(miravell_unit_tests ${name})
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
