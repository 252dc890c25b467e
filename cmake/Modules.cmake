# Each engine or game folder is its own library, built from the sources found in it, so that a
# half-finished folder never breaks the build of an unrelated one.
function(emberisle_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PUBLIC_LIBS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS} PRIVATE emberisle_warnings)
    target_compile_definitions(${name} PUBLIC FMT_HEADER_ONLY=1)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
  endif()
endfunction()

# A test executable per folder under tests/, registered with ctest test by test.
function(emberisle_test_folder name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} emberisle_test_support GTest::gtest GTest::gtest_main emberisle_warnings)
  target_compile_definitions(${name} PRIVATE
    EMBERISLE_TEST_DIR="${dir}"
    EMBERISLE_CONTENT_DIR="${EMBERISLE_CONTENT_DIR}"
    EMBERISLE_GENERATED_DIR="${EMBERISLE_GENERATED_DIR}"
    EMBERISLE_BINARY="$<TARGET_FILE:emberisle>")
  add_dependencies(${name} emberisle)
  if(ARG_ENVIRONMENT)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
