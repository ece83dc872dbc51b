/*
 * Finds compiled-in pixels by name and wraps them as Qt images, pixmaps and icons. Glyphs pass
 * through the key colour step on the way, while the icon and the about picture are converted as
 * they are.
 */
#include "resources/pictures.h"

#include "resources/embedded_pictures.h"

#include <cstring>
#include <string>

namespace scrivelle {

namespace {

// The compiled-in picture of that name, without a copy; a null image when
// there is none.
QImage Picture(std::string_view name)
{
    for (int i = 0; i < kEmbeddedPictureCount; ++i) {
        const EmbeddedPicture& p = kEmbeddedPictures[i];
        if (name.size() == std::strlen(p.name) && name == p.name)
            return QImage(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, p.width * 4,
                          QImage::Format_ARGB32);
    }
    return {};
}

} // namespace

QImage WithBottomLeftTransparent(const QImage& image)
{
    if (image.isNull()) return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced to 255 here and in the comparison, so that colour alone decides: 0x00ff00ff
    // matches 0xffff00ff.
    const QRgb key = out.pixel(0, out.height() - 1) | 0xff000000u;
    for (int y = 0; y < out.height(); ++y) {
        // The non-const scanLine detaches first, so pixels shared with the input are copied before
        // they change.
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = (row[x] | 0xff000000u) == key ? qRgba(0, 0, 0, 0) : (row[x] | 0xff000000u);
    }
    return out;
}

QPixmap Glyph(std::string_view name)
{
    const QImage image = Picture("icons/" + std::string(name));
    if (image.isNull()) return {};
    return QPixmap::fromImage(WithBottomLeftTransparent(image));
}

QIcon ProgramIcon() { return QIcon(QPixmap::fromImage(Picture("program"))); }

QPixmap AboutPicture() { return QPixmap::fromImage(Picture("about")); }

// The copy owns its pixels instead of pointing into the compiled-in table.
QImage CompiledPicture(std::string_view name) { return Picture(name).copy(); }

} // namespace scrivelle
