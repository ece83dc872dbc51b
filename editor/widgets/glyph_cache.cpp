/*
 * Measures the grid from the font as given, then fills one style's face and glyph table per load
 * call. The tables are mutable because loading happens behind const getters.
 */
#include "widgets/glyph_cache.h"

#include "widgets/cp1252.h"

#include <QFontMetrics>

namespace scrivelle {

GlyphCache::GlyphCache(const QFont& font) : font_(font)
{
    const QFontMetrics metrics(font);
    // The floor of 1 keeps the cell sizes usable as divisors.
    cellWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    lineHeight_ = std::max(1, metrics.height());
    ascent_ = metrics.ascent();
}

void GlyphCache::load(int style) const
{
    loaded_[style] = true;
    QFont f = font_;
    f.setBold(style & 1);
    f.setItalic(style & 2);
    fonts_[style] = QRawFont::fromFont(f);
    // The glyphs of all the bytes in one call.
    QString all;
    std::array<int, 256> at{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        at[b] = -1;
        if (byte == ' ' || byte == '\t' || cp1252::NeedsPlaceholder(byte)) continue;
        at[b] = int(all.size());
        all.append(QChar(static_cast<char16_t>(cp1252::ToUnicode(byte))));
    }
    // Each byte added one UTF-16 unit, so at[b] also indexes the glyph list; skipped bytes stay at
    // -1 and get glyph 0.
    const QList<quint32> g = fonts_[style].glyphIndexesForString(all);
    for (int b = 0; b < 256; ++b)
        glyphs_[style][b] = at[b] >= 0 && at[b] < g.size() ? g[at[b]] : 0;
}

} // namespace scrivelle
