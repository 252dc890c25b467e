// The Ogg Vorbis decoder's implementation (a single-header library from Debian's libstb-dev), in a file of
// its own: its short internal macro names must not meet any other code.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
