// The system clipboard for the editor core. A copy offers plain text and a
// private block that also carries the selection mode (one mode byte: 0
// normal, 1 line, 2 column; then the text; then a NUL), so that a copy pastes
// back in the mode it was made in. Text is converted byte for character
// through Windows-1252 both ways; a character with no byte becomes "?".
#pragma once

#include "core/ports.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

class QClipboard;

namespace scrivelle {

// The block's format. On Windows it is the clipboard format registered under
// the name "SynEdit Control Block Type", so that blocks cross to and from the
// other programs that use it: Qt registers a format it does not know of
// under the very name it is given, and hands over the bytes as they are.
#ifdef _WIN32
inline constexpr char kBlockMimeType[] = "SynEdit Control Block Type";
#else
inline constexpr char kBlockMimeType[] = "application/x-scrivelle-block";
#endif

// Bytes of the script to text, and back.
QString BytesToText(std::string_view bytes);
std::string TextToBytes(const QString& text);

class QtClipboard : public ClipboardPort {
public:
    // The application's clipboard unless another is given.
    explicit QtClipboard(QClipboard* clipboard = nullptr);
    void put(const ClipboardContent& content) override;
    std::optional<ClipboardContent> get() override;

private:
    QClipboard* clipboard() const;
    QClipboard* clipboard_;
};

} // namespace scrivelle
