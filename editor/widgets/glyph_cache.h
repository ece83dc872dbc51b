// The editor's text font, laid out on a fixed grid: every byte takes one cell
// of the same width, and glyphs are placed cell by cell, so that columns line
// up exactly whatever the font's own fractional advance.
#pragma once

#include <QFont>
#include <QRawFont>

#include <array>

namespace scrivelle {

// Each style's face is loaded when it is first drawn: a start that shows
// only plain text loads one face, not four.
class GlyphCache {
public:
    explicit GlyphCache(const QFont& font);

    int cellWidth() const { return cellWidth_; }
    int lineHeight() const { return lineHeight_; }
    int ascent() const { return ascent_; }

    // Styles: bit 0 bold, bit 1 italic.
    static int styleIndex(bool bold, bool italic) { return (bold ? 1 : 0) | (italic ? 2 : 0); }
    const QRawFont& rawFont(int style) const
    {
        if (!loaded_[style]) load(style);
        return fonts_[style];
    }
    // The glyph of byte `b` in the style, 0 when the font has none or the
    // byte is drawn as a placeholder.
    quint32 glyph(int style, unsigned char b) const
    {
        if (!loaded_[style]) load(style);
        return glyphs_[style][b];
    }

private:
    void load(int style) const;

    QFont font_;
    mutable std::array<bool, 4> loaded_{};
    mutable std::array<QRawFont, 4> fonts_;
    mutable std::array<std::array<quint32, 256>, 4> glyphs_{};
    int cellWidth_ = 8;
    int lineHeight_ = 15;
    int ascent_ = 12;
};

} // namespace scrivelle
