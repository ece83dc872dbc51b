// Writes the program's pictures as C++ arrays of pixels, so that the program
// shows them without decoding anything at run time (and without Qt's image
// format plugins, which its image reader would look for and load). Run by the
// build for every PNG of resources/:
//
//     scrivelle-embed-pictures OUTPUT.cpp NAME=FILE.png...
//
// Each picture is kept as 32-bit ARGB pixels (QImage::Format_ARGB32), row by
// row from the top, exactly as Qt decodes the PNG.
#include <QImage>
#include <QString>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp NAME=FILE.png...\n", argv[0]);
        return 2;
    }
    struct Picture {
        std::string name;
        QImage image;
    };
    std::vector<Picture> pictures;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "%s: not NAME=FILE: %s\n", argv[0], arg.c_str());
            return 2;
        }
        QImage image(QString::fromLocal8Bit(arg.substr(eq + 1).c_str()));
        if (image.isNull()) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], arg.substr(eq + 1).c_str());
            return 1;
        }
        pictures.push_back({arg.substr(0, eq), image.convertToFormat(QImage::Format_ARGB32)});
    }

    const std::string out = argv[1];
    const std::string temp = out + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], temp.c_str());
        return 1;
    }
    std::fputs("// Made by scrivelle-embed-pictures from the PNGs of resources/ at build time.\n"
               "#include \"resources/embedded_pictures.h\"\n\n"
               "namespace scrivelle {\n\nnamespace {\n",
               f);
    for (std::size_t p = 0; p < pictures.size(); ++p) {
        const QImage& image = pictures[p].image;
        std::fprintf(f, "\n// %s, %d x %d\nconst std::uint32_t kPixels%zu[] = {", pictures[p].name.c_str(), image.width(),
                     image.height(), p);
        int column = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                std::fprintf(f, "%s0x%08x,", column == 0 ? "\n    " : " ", static_cast<unsigned>(row[x]));
                column = (column + 1) % 8;
            }
        }
        std::fputs("\n};\n", f);
    }
    std::fputs("\n} // namespace\n\nconst EmbeddedPicture kEmbeddedPictures[] = {\n", f);
    for (std::size_t p = 0; p < pictures.size(); ++p)
        std::fprintf(f, "    {\"%s\", %d, %d, kPixels%zu},\n", pictures[p].name.c_str(), pictures[p].image.width(),
                     pictures[p].image.height(), p);
    std::fprintf(f, "};\n\nconst int kEmbeddedPictureCount = %zu;\n\n} // namespace scrivelle\n", pictures.size());
    if (std::fclose(f) != 0 || std::rename(temp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], out.c_str());
        return 1;
    }
    return 0;
}
