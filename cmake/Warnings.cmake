# One place for the warning set, so every target builds with the same discipline.
option(EMBERISLE_WERROR "Treat compiler warnings as errors (the dev and web presets, and so CI, turn it on)" OFF)

add_library(emberisle_warnings INTERFACE)
target_compile_options(emberisle_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter)
# GCC's narrower shadow check; clang (the web toolchain) knows only the broad one.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(emberisle_warnings INTERFACE -Wshadow=local)
endif()
# The one exception: GCC 12's optimiser reports overlapping copies inside std::string's own code
# (char_traits.h) where a short literal is appended; the report is about the library, not our code, and
# is a known false positive of GCC 12. Only optimised builds see it, so the Debug build keeps the check.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(emberisle_warnings INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
if(EMBERISLE_WERROR)
  target_compile_options(emberisle_warnings INTERFACE -Werror)
endif()
