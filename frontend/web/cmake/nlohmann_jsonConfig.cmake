# nlohmann-json for the web build (found through nlohmann_json_DIR, set by the web preset).
include("${CMAKE_CURRENT_LIST_DIR}/HeaderOnly.cmake")
emberisle_copy_headers(nlohmann)
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${EMBERISLE_WEB_INCLUDE}")
endif()
