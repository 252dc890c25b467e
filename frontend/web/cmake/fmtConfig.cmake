# fmt for the web build, header-only (the engine defines FMT_HEADER_ONLY), found through fmt_DIR.
include("${CMAKE_CURRENT_LIST_DIR}/HeaderOnly.cmake")
emberisle_copy_headers(fmt)
if(NOT TARGET fmt::fmt)
  add_library(fmt::fmt INTERFACE IMPORTED)
  set_target_properties(fmt::fmt PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${EMBERISLE_WEB_INCLUDE}"
    INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY=1")
endif()
