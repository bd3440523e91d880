# Build helpers shared by the project's folders.

# Sources of a folder (one level) with the given pattern; new files join the build on re-run.
function(tavl_glob out folder)
  file(GLOB files CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${out} ${files} PARENT_SCOPE)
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
  target_link_options(${name} PRIVATE -Wl,--version-script=${folder}/exports.map -Wl,--no-undefined)
  target_link_libraries(${name} PRIVATE tavlcommon tavlplatform)
endfunction()

# One GoogleTest program per test source file, so a failing area never hides another.
function(tavl_add_tests folder)
  file(GLOB tests CONFIGURE_DEPENDS ${folder}/*_test.cpp)
  foreach(test ${tests})
    get_filename_component(stem ${test} NAME_WE)
    get_filename_component(area ${folder} NAME)
    set(target ${area}_${stem})
    add_executable(${target} ${test})
    target_link_libraries(${target} PRIVATE ${ARGN} tavltestsupport GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  endforeach()
endfunction()
