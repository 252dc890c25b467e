# One place for the warning set, so every target builds with the same discipline.
add_library(emberisle_warnings INTERFACE)
target_compile_options(emberisle_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wno-unused-parameter)
