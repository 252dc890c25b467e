# One place for the warning set, so every target builds with the same discipline.
add_library(emberisle_warnings INTERFACE)
target_compile_options(emberisle_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter)
# GCC's narrower shadow check; clang (the web toolchain) knows only the broad one.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(emberisle_warnings INTERFACE -Wshadow=local)
endif()
