// The one definition of the stb_image decoder; PNG is the only format the asset folder ships.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
