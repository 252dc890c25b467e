# The web build's header-only libraries: Debian's own headers, copied folder by folder into the build, so
# that the system include folder itself never reaches the web compiler (its C headers would shadow the
# toolchain's).
set(EMBERISLE_HOST_INCLUDE "/usr/include" CACHE PATH "Where the desktop's header-only libraries live")
set(EMBERISLE_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")

function(emberisle_copy_headers folder)
  if(NOT EXISTS "${EMBERISLE_HOST_INCLUDE}/${folder}")
    message(FATAL_ERROR "${EMBERISLE_HOST_INCLUDE}/${folder} not found: run scripts/install-deps")
  endif()
  file(COPY "${EMBERISLE_HOST_INCLUDE}/${folder}" DESTINATION "${EMBERISLE_WEB_INCLUDE}")
endfunction()
