# What the window front end links, as the web toolchain provides it: its built-in GLFW port (only its
# header and key codes are used; the canvas window replaces the GLFW window), WebGL 1 for GL ES 2 and its
# built-in OpenAL. Nothing here downloads anything.
add_library(glfw INTERFACE)
target_link_options(glfw INTERFACE "-sUSE_GLFW=3")
set(EMBERISLE_GLES2_LIB "-lGL")
set(OPENAL_LIBRARY "-lopenal")
set(OPENAL_INCLUDE_DIR "")
