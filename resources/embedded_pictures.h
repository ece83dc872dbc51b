// The program's pictures as pixels, made from the PNGs of this folder when
// the program is built (tools/embed_pictures.cpp).
#pragma once

#include <cstdint>

namespace scrivelle {

struct EmbeddedPicture {
    const char* name;            // "about", "program", "icons/check"...
    int width;
    int height;
    const std::uint32_t* pixels; // ARGB, row by row from the top
};

extern const EmbeddedPicture kEmbeddedPictures[];
extern const int kEmbeddedPictureCount;

} // namespace scrivelle
