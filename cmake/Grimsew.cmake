# Shared target settings: our own code builds warning-free (GRIMSEW_WERROR
# makes that a rule, as the presets and CI do).
function(grimsew_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wno-missing-field-initializers)
  if(GRIMSEW_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/src")
endfunction()

# One engine module: a static library named grimsew_engine_<name>.
function(grimsew_engine_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(grimsew_engine_${name} STATIC ${M_SOURCES})
  grimsew_defaults(grimsew_engine_${name})
  target_link_libraries(grimsew_engine_${name} PUBLIC ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY GRIMSEW_ENGINE_MODULES grimsew_engine_${name})
endfunction()

# One test executable registered with CTest, run from the source tree so
# tests can find assets and fixtures by relative path.
function(grimsew_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  grimsew_defaults(${name})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${T_DEPS} grimsew_test_support GTest::gtest_main GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE GRIMSEW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # GCC 12 and 13 at -O2/-O3 report overlapping copies inside libstdc++'s
  # "text" + std::string (GCC bug 105329), which the tests use freely; the
  # game's own code is kept clear of it instead.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    target_compile_options(${name} PRIVATE -Wno-restrict)
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;GRIMSEW_ASSETS=${CMAKE_SOURCE_DIR}/assets"
    TIMEOUT 600)
endfunction()

function(grimsew_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  grimsew_defaults(${name})
  target_link_libraries(${name} PRIVATE ${B_DEPS})
endfunction()
