# SPDX-License-Identifier: MIT
# Every folder of a layer is one module: a static library built from the folder's .cpp
# files. A module names the modules it uses; a layer target (towndrive_engine, ...) links
# all modules of its layer. Lower layers never name higher ones (checked by the
# layering test).

function(td_module name)
  cmake_parse_arguments(M "" "LAYER" "DEPS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS} ${M_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS} ${M_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY TD_MODULES_${M_LAYER} ${name})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(td_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# A layer target that links every module of the layer.
function(td_layer layer target)
  get_property(mods GLOBAL PROPERTY TD_MODULES_${layer})
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE ${mods})
endfunction()

# One test executable per test folder; ctest discovers its cases.
function(td_test name)
  cmake_parse_arguments(T "CUSTOM_MAIN" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  if(T_CUSTOM_MAIN)
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest Threads::Threads)
  else()
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  endif()
  # The folders a test reads (TestPaths.h) come from one generated file per executable, so
  # that no compile's flags carry the checkout's path and the compiler cache serves clones
  # in other folders.
  set(paths ${CMAKE_CURRENT_BINARY_DIR}/${name}_paths.cpp)
  file(CONFIGURE OUTPUT ${paths} CONTENT "namespace td_test {
const char* DataDir() { return \"${CMAKE_CURRENT_SOURCE_DIR}/data\"; }
const char* BinaryDir() { return \"${CMAKE_BINARY_DIR}\"; }
const char* ContentDir() { return \"${TOWNDRIVE_CONTENT_DIR}\"; }
}  // namespace td_test
")
  target_sources(${name} PRIVATE ${paths})
  target_compile_options(${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/cmake/TestPaths.h)
  # Labelled by layer (tests/<layer>/...), so `ctest -L engine` runs one layer.
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" layer "${rel}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS "${layer}")
endfunction()

# Every scenario file of a folder as a test of its own, labelled `scenario`: the runner
# plays it on no profile and the test holds when the exit code is the one expected, 0
# unless EXIT gives "file.json=code" pairs (1: a step fails, 2: malformed).
function(td_scenario_tests folder)
  cmake_parse_arguments(S "" "" "EXIT" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${folder}/*.json)
  foreach(file ${files})
    get_filename_component(fileName ${file} NAME)
    get_filename_component(stem ${file} NAME_WE)
    set(expected 0)
    foreach(pair ${S_EXIT})
      if(pair MATCHES "^${fileName}=([0-9]+)$")
        set(expected ${CMAKE_MATCH_1})
      endif()
    endforeach()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${folder})
    add_test(NAME scenario.${rel}/${stem}
             COMMAND sh -c "\"$0\" --scenario \"$1\" --profile memory; test $? -eq $2" $<TARGET_FILE:towndrive> ${file} ${expected})
    set_tests_properties(scenario.${rel}/${stem} PROPERTIES LABELS scenario TIMEOUT 300)
  endforeach()
endfunction()

# One benchmark executable per .cpp file of a bench folder.
function(td_bench)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(src ${sources})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(bench_${stem} ${src})
    target_link_libraries(bench_${stem} PRIVATE ${B_DEPS} benchmark::benchmark Threads::Threads)
  endforeach()
endfunction()
