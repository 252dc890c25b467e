# Each engine or game folder is its own library, built from the sources found in it, so that a
# half-finished folder never breaks the build of an unrelated one. FILES adds single sources (relative to
# the calling folder) and EXCLUDE takes them out of a folder's sources, where a folder's leaves form a
# library of their own. DEPS are the libraries whose headers the sources include (scripts/check-layers
# holds the engine to that).
function(emberisle_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;FILES;EXCLUDE;DEPS;PUBLIC_LIBS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(file IN LISTS ARG_FILES)
    list(APPEND sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endforeach()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endforeach()
  # One line a library, "name|deps|folders|sources", read by scripts/check-layers.
  list(JOIN ARG_DEPS "," deps_text)
  list(JOIN ARG_DIRS "," dirs_text)
  list(JOIN sources "," sources_text)
  set_property(GLOBAL APPEND PROPERTY EMBERISLE_LAYERS
    "${name}|${deps_text}|${CMAKE_CURRENT_SOURCE_DIR}:${dirs_text}|${sources_text}")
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
