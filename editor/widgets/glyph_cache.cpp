#include "widgets/glyph_cache.h"

#include "widgets/cp1252.h"

#include <QFontMetrics>

namespace scrivelle {

GlyphCache::GlyphCache(const QFont& font)
{
    const QFontMetrics metrics(font);
    cellWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    lineHeight_ = std::max(1, metrics.height());
    ascent_ = metrics.ascent();

    for (int style = 0; style < 4; ++style) {
        QFont f = font;
        f.setBold(style & 1);
        f.setItalic(style & 2);
        fonts_[style] = QRawFont::fromFont(f);
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            if (byte == ' ' || byte == '\t' || cp1252::NeedsPlaceholder(byte)) continue;
            const QString s(QChar(static_cast<char16_t>(cp1252::ToUnicode(byte))));
            const QList<quint32> g = fonts_[style].glyphIndexesForString(s);
            glyphs_[style][b] = g.size() == 1 ? g[0] : 0;
        }
    }
}

} // namespace scrivelle
