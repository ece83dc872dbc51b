// Writes a Windows icon file that holds PNG pictures as they are, one entry
// each, the form Windows reads since Vista: the icon that the Windows
// program carries for Explorer and the taskbar.
//
//   scrivelle-icon-file OUT.ico IN.png...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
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

std::uint32_t Big32(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: scrivelle-icon-file OUT.ico IN.png...\n");
        return 2;
    }
    std::vector<std::string> pictures;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The signature, then the IHDR chunk with the width and height.
        if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0) {
            std::fprintf(stderr, "scrivelle-icon-file: %s is not a PNG picture\n", argv[i]);
            return 1;
        }
        if (Big32(png, 16) > 256 || Big32(png, 20) > 256) {
            std::fprintf(stderr, "scrivelle-icon-file: %s is larger than 256 by 256\n", argv[i]);
            return 1;
        }
        pictures.push_back(std::move(png));
    }
    std::string ico;
    Put16(ico, 0); // reserved
    Put16(ico, 1); // an icon, not a cursor
    Put16(ico, static_cast<std::uint16_t>(pictures.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pictures.size());
    for (const std::string& png : pictures) {
        const std::uint32_t w = Big32(png, 16), h = Big32(png, 20);
        ico += static_cast<char>(w == 256 ? 0 : w); // 0 stands for 256
        ico += static_cast<char>(h == 256 ? 0 : h);
        ico += '\0'; // no palette count: the PNG has its own
        ico += '\0';
        Put16(ico, 1);  // planes
        Put16(ico, 32); // bits per pixel
        Put32(ico, static_cast<std::uint32_t>(png.size()));
        Put32(ico, offset);
        offset += static_cast<std::uint32_t>(png.size());
    }
    for (const std::string& png : pictures) ico += png;
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(ico.data(), static_cast<std::streamsize>(ico.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "scrivelle-icon-file: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
