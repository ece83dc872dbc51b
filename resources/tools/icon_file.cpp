// Writes a Windows icon file from pictures: the icon that the Windows
// program carries for Explorer, the taskbar and the host's choice of its
// editor. Each picture becomes one entry of 32 bits a pixel (blue, green,
// red, alpha, bottom row first, then the mask of one bit a pixel), the form
// that every version of Windows reads.
//
//   scrivelle-icon-file OUT.ico IN.png...
#include <QImage>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void Put16(std::string& out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// One entry's picture: the bitmap header (twice the height, for the
// picture and its mask), the pixels, the mask.
std::string Entry(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    std::string out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(2 * h));
    Put16(out, 1);  // planes
    Put16(out, 32); // bits per pixel
    for (int i = 0; i < 6; ++i) Put32(out, 0); // no compression; sizes and colours unused
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out += static_cast<char>(qBlue(row[x]));
            out += static_cast<char>(qGreen(row[x]));
            out += static_cast<char>(qRed(row[x]));
            out += static_cast<char>(qAlpha(row[x]));
        }
    }
    // The mask: a set bit where the picture is transparent; rows of whole
    // 32-bit words.
    const int rowBytes = (w + 31) / 32 * 4;
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::string bits(static_cast<std::size_t>(rowBytes), '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) == 0) bits[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        out += bits;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: scrivelle-icon-file OUT.ico IN.png...\n");
        return 2;
    }
    std::vector<QImage> pictures;
    for (int i = 2; i < argc; ++i) {
        QImage image(QString::fromLocal8Bit(argv[i]));
        if (image.isNull() || image.width() > 255 || image.height() > 255) {
            std::fprintf(stderr, "scrivelle-icon-file: %s is no picture of at most 255 by 255 pixels\n", argv[i]);
            return 1;
        }
        pictures.push_back(image);
    }
    std::string ico;
    Put16(ico, 0); // reserved
    Put16(ico, 1); // an icon, not a cursor
    Put16(ico, static_cast<std::uint16_t>(pictures.size()));
    std::vector<std::string> entries;
    for (const QImage& p : pictures) entries.push_back(Entry(p));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        ico += static_cast<char>(pictures[i].width());
        ico += static_cast<char>(pictures[i].height());
        ico += '\0'; // no palette
        ico += '\0';
        Put16(ico, 1);
        Put16(ico, 32);
        Put32(ico, static_cast<std::uint32_t>(entries[i].size()));
        Put32(ico, offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const std::string& e : entries) ico += e;
    FILE* out = std::fopen(argv[1], "wb");
    const bool written = out && std::fwrite(ico.data(), 1, ico.size(), out) == ico.size();
    if (!out || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "scrivelle-icon-file: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
