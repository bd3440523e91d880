# Build helpers shared by the project's folders.

# Sources of a folder (one level) with the given pattern; new files join the build on re-run.
function(tavl_glob out folder)
  file(GLOB files CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Whether the targets defined from here on in the calling folder (and the folders it adds) compile
# their sources in unity batches of 16: each batch is one compiled unit that includes its sources,
# so names in anonymous namespaces must be unique within a target.
macro(tavl_unity_build enabled)
  set(CMAKE_UNITY_BUILD ${enabled})
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endmacro()

# Links a shared library with every symbol resolved at link time (-Wl,--no-undefined). Clang's
# sanitizers put their runtime into the executable only, so a clang sanitizer build's libraries
# reference runtime symbols that are resolved when they are loaded; the check is left to the other
# builds there (GCC links its sanitizer runtime into each library and keeps it).
function(tavl_link_no_undefined name)
  if(NOT (TAVL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# A driver DLL: a shared library that exports exactly the entry points in its version script.
function(tavl_driver_library name folder)
  tavl_glob(sources ${folder})
  add_library(${name} SHARED ${sources})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    PREFIX "lib"
    LINK_DEPENDS ${folder}/exports.map)
  target_link_options(${name} PRIVATE -Wl,--version-script=${folder}/exports.map)
  tavl_link_no_undefined(${name})
  target_link_libraries(${name} PRIVATE tavlcommon tavlplatform)
endfunction()

# Sources of a folder and of every folder below it (one folder per area).
function(tavl_glob_tree out folder)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The test programs' own code is compiled for build speed, not run speed: GoogleTest's macros make
# large functions that optimizing costs most of the build's time (a quarter of a test file's compile
# at -O1 with g++), while the code under test keeps its build's optimization. The sanitizers still
# watch every access the tests make.
function(tavl_test_compile_options target)
  target_compile_options(${target} PRIVATE -O0)
  # g++ 12 reports false -Warray-bounds, -Wstringop-overflow and -Wstringop-overread overruns inside
  # std::string's copies when the test headers come precompiled (the family of GCC bugs of
  # -Wrestrict, GCC bug 105329): tests only.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()

# One GoogleTest program per folder of tests (tests/common/devmode/*_test.cpp make
# common_devmode_tests; a top folder's own files make e.g. exclude_tests): a few dozen programs to link
# rather than one per file, which is most of a sanitizer build's link time. CTest still lists and runs
# every test on its own, in a process of its own. The time limit is a safety net for a hung test only:
# the printing tests draw whole pages at 600 dpi, which on a loaded two-core machine under the
# sanitizers takes minutes. A test that replaces the global operator new keeps a folder of its own
# (counted_memory/), so that its allocator serves no other test. tavl_test_program(out file) names a
# file's program.
function(tavl_test_program out test_file)
  get_filename_component(folder ${test_file} DIRECTORY)
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/tests ${folder})
  string(REPLACE "/" "_" name ${relative})
  set(${out} ${name}_tests PARENT_SCOPE)
endfunction()

function(tavl_add_tests folder)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${folder}/*_test.cpp)
  set(programs)
  foreach(test ${tests})
    tavl_test_program(target ${test})
    list(APPEND programs ${target})
    list(APPEND sources_of_${target} ${test})
  endforeach()
  list(REMOVE_DUPLICATES programs)
  foreach(target ${programs})
    add_executable(${target} ${sources_of_${target}})
    if(TAVL_SANITIZE)
      target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/sanitizer/sanitizer_options.cpp)
    endif()
    tavl_test_compile_options(${target})
    target_precompile_headers(${target} REUSE_FROM tavl_test_headers)
    # The test files of a program compile in unity batches of 8 (with TAVL_UNITY_BUILD): each file
    # alone paid for loading the precompiled headers and parsing the project's headers, two thirds of
    # a build's CPU time. Names in anonymous namespaces are therefore unique within a program.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${TAVL_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
    target_link_libraries(${target} PRIVATE ${ARGN} tavltestsupport GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 900)
  endforeach()
endfunction()
