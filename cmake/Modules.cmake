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
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock Threads::Threads)
  else()
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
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
