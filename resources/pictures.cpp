#include "resources/pictures.h"

#include <QString>

// The pictures live in a static library; naming their initialiser here keeps
// the linker from dropping them.
static void InitPictures() { Q_INIT_RESOURCE(resources); }

namespace scrivelle {

namespace {

QImage LoadImage(const QString& path)
{
    static const bool initialised = (InitPictures(), true);
    (void)initialised;
    return QImage(path);
}

} // namespace

QImage WithBottomLeftTransparent(const QImage& image)
{
    if (image.isNull()) return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = out.pixel(0, out.height() - 1) | 0xff000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = (row[x] | 0xff000000u) == key ? qRgba(0, 0, 0, 0) : (row[x] | 0xff000000u);
    }
    return out;
}

QPixmap Glyph(std::string_view name)
{
    const QImage image = LoadImage(QStringLiteral(":/icons/%1.png").arg(QString::fromUtf8(name.data(), qsizetype(name.size()))));
    if (image.isNull()) return {};
    return QPixmap::fromImage(WithBottomLeftTransparent(image));
}

QIcon ProgramIcon() { return QIcon(QPixmap::fromImage(LoadImage(QStringLiteral(":/program.png")))); }

QPixmap AboutPicture() { return QPixmap::fromImage(LoadImage(QStringLiteral(":/about.png"))); }

} // namespace scrivelle
