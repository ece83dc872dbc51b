// The program's pictures, compiled in as pixels (embedded_pictures.h): the
// button and menu glyphs, the program icon and the about picture. Showing
// them decodes nothing and loads no image format plugin.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <string_view>

namespace scrivelle {

// A glyph of resources/icons by name ("floppy", "undo" and so on), its
// bottom-left pixel's colour shown as transparent; a null pixmap for a name
// that has no glyph.
QPixmap Glyph(std::string_view name);

// The image with every pixel of its bottom-left pixel's colour made fully
// transparent, the rest opaque.
QImage WithBottomLeftTransparent(const QImage& image);

// The 32 by 32 program icon of the windows.
QIcon ProgramIcon();

// The about window's picture, 263 by 277 pixels.
QPixmap AboutPicture();

// A compiled-in picture as it is kept ("about", "program", "icons/check"),
// before any transparency is applied; a null image for an unknown name.
QImage CompiledPicture(std::string_view name);

} // namespace scrivelle
