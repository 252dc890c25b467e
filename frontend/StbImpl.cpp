// The one translation unit that holds the single-header libraries' implementations.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_REDEFINE
// Images load on the main thread only; a thread-local flip flag would keep the browser build from using
// bulk memory operations (the web linker allows thread-local storage only with atomics).
#define STBI_NO_THREAD_LOCALS
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
