# Shared target settings: our own code builds warning-free (GRIMSEW_WERROR
# makes that a rule, as the presets and CI do).
function(grimsew_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wno-missing-field-initializers)
  # Every multiply and add rounds as written: a processor with fused
  # multiply-add (ARM, where GCC and the NDK's clang fuse by default) then
  # computes the same floats as x86-64, so a seed plays the same game and a
  # size set through the anchors reads back as set.
  target_compile_options(${target} PRIVATE -ffp-contract=off)
  if(GRIMSEW_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/src")
endfunction()

# One engine module: a static library named grimsew_engine_<name>.
# PRIVATE_DEPS are linked but their headers stay inside the module: SDL is one,
# so only a module's sdl/ backends can include it.
function(grimsew_engine_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(grimsew_engine_${name} STATIC ${M_SOURCES})
  grimsew_defaults(grimsew_engine_${name})
  target_link_libraries(grimsew_engine_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY GRIMSEW_ENGINE_MODULES grimsew_engine_${name})
endfunction()

# One test executable registered with CTest, run from the source tree so
# tests can find assets and fixtures by relative path.
function(grimsew_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;CASES" ${ARGN})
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
  # Long cases (whole playthroughs) get a CTest entry each, so they run side
  # by side; otherwise the program is one entry.
  set(tests "")
  if(T_CASES)
    foreach(case IN LISTS T_CASES)
      add_test(NAME ${name}.${case} COMMAND ${name} --gtest_filter=*.${case}
               WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
      list(APPEND tests ${name}.${case})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
    set(tests ${name})
  endif()
  set_tests_properties(${tests} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;GRIMSEW_ASSETS=${CMAKE_SOURCE_DIR}/assets"
    TIMEOUT 600)
endfunction()

function(grimsew_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  grimsew_defaults(${name})
  target_link_libraries(${name} PRIVATE ${B_DEPS})
endfunction()

# Adds each listed folder; a listed folder without its CMakeLists.txt stops the
# configure step, so a lost or misspelt folder never silently drops code or tests.
function(grimsew_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      message(FATAL_ERROR "Folder '${dir}' is listed in ${CMAKE_CURRENT_LIST_FILE} but has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
