/*
 * Moves text between the editor core and the system clipboard. A copy is stored in two forms, and
 * a paste prefers the private block and falls back to plain text. Failures to reach or fill the
 * clipboard are thrown as Failure, while a clipboard with nothing usable gives an empty optional.
 */
#include "widgets/qt_clipboard.h"

#include "core/clipboard_block.h"
#include "core/failure.h"
#include "widgets/cp1252.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace scrivelle {

QString BytesToText(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char b : bytes) {
        const char32_t c = cp1252::ToUnicode(b);
        text.append(QChar(static_cast<char16_t>(c))); // all of Windows-1252 lies in the BMP
    }
    return text;
}

std::string TextToBytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // toUcs4 joins surrogate pairs, so a character outside the BMP becomes one "?" and not two.
    for (char32_t c : text.toUcs4()) bytes.push_back(static_cast<char>(cp1252::FromUnicode(c).value_or('?')));
    return bytes;
}

QtClipboard::QtClipboard(QClipboard* clipboard) : clipboard_(clipboard) {}

QClipboard* QtClipboard::clipboard() const
{
    QClipboard* c = clipboard_ ? clipboard_ : QGuiApplication::clipboard();
    if (!c) throw Failure("Cannot open clipboard");
    return c;
}

void QtClipboard::put(const ClipboardContent& content)
{
    QClipboard* c = clipboard();

    // The block keeps the editor's own CR LF breaks; the plain text gets the
    // platform's line breaks so that other programs read it as they expect.
    // Lines never hold CR or LF, so this loses nothing.
    std::string plain = content.text;
#ifndef Q_OS_WIN
    std::string::size_type w = 0;
    // Compacts in place, with w never ahead of r: "a\r\nb" shrinks from 4 bytes to 3. A CR without
    // an LF after it is kept.
    for (std::string::size_type r = 0; r < plain.size(); ++r) {
        if (plain[r] == '\r' && r + 1 < plain.size() && plain[r + 1] == '\n') continue;
        plain[w++] = plain[r];
    }
    plain.resize(w);
#endif

    const std::string bytes = EncodeClipboardBlock(content);
    const QByteArray block(bytes.data(), static_cast<qsizetype>(bytes.size()));

    auto* data = new QMimeData;
    data->setText(BytesToText(plain));
    data->setData(QString::fromLatin1(kBlockMimeType), block);
    // The clipboard takes ownership of data, so it is not deleted here.
    c->setMimeData(data);
    // setMimeData reports no result, so the copy is checked by looking for the block.
    if (!c->mimeData() || !c->mimeData()->hasFormat(QString::fromLatin1(kBlockMimeType)))
        throw Failure("Clipboard copy operation failed");
}

std::optional<ClipboardContent> QtClipboard::get()
{
    const QMimeData* data = clipboard()->mimeData();
    if (!data) return std::nullopt;

    const QString blockType = QString::fromLatin1(kBlockMimeType);
    if (data->hasFormat(blockType)) {
        const QByteArray block = data->data(blockType);
        // The decoder's answer is final: the plain text is not tried after it.
        return DecodeClipboardBlock(std::string_view(block.constData(), static_cast<std::size_t>(block.size())));
    }

    if (!data->hasText()) return std::nullopt;
    ClipboardContent content;
    content.text = TextToBytes(data->text());
    // Text stops at the first NUL; if that is the first character, nothing is left to paste.
    if (auto nul = content.text.find('\0'); nul != std::string::npos) content.text.resize(nul);
    if (content.text.empty()) return std::nullopt;
    return content;
}

} // namespace scrivelle
