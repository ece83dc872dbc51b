/*
 * Turns Qt key events into the editor's terms: a key with its modifiers, one of the program's
 * commands, or the byte that the key types. MapKey and CommandKeyOf share one path through keyOf,
 * which knows only the keys it lists and the digits. KeyChar reads the event by itself, since a
 * key may type a character without being in that list. Nothing is kept between calls, and an empty
 * result means that the event has no such meaning.
 */
#include "widgets/key_map.h"

#include "widgets/cp1252.h"

#include <QKeyEvent>

namespace scrivelle {

namespace {

// Counts on Digit0 to Digit9 following one another in Key.
std::optional<Key> digitKey(int digit)
{
    if (digit < 0 || digit > 9) return std::nullopt;
    return static_cast<Key>(static_cast<int>(Key::Digit0) + digit);
}

// With Shift held, the digit keys report the symbol printed above the digit.
// The hardware key tells the digit on X11 (key codes 10 to 19 are the keys 1
// to 9 and 0); elsewhere the symbols of the US layout serve.
std::optional<Key> shiftedDigit(const QKeyEvent& e)
{
    const quint32 code = e.nativeScanCode();
    // Code 10 gives 1, code 18 gives 9 and code 19 gives 0. Being tested first, the hardware key
    // wins over the symbol, whatever the layout.
    if (code >= 10 && code <= 19) return digitKey(code == 19 ? 0 : static_cast<int>(code) - 9);
    switch (e.key()) {
    case Qt::Key_ParenRight: return Key::Digit0;
    case Qt::Key_Exclam: return Key::Digit1;
    case Qt::Key_At: return Key::Digit2;
    case Qt::Key_NumberSign: return Key::Digit3;
    case Qt::Key_Dollar: return Key::Digit4;
    case Qt::Key_Percent: return Key::Digit5;
    case Qt::Key_AsciiCircum: return Key::Digit6;
    case Qt::Key_Ampersand: return Key::Digit7;
    case Qt::Key_Asterisk: return Key::Digit8;
    case Qt::Key_ParenLeft: return Key::Digit9;
    default: return std::nullopt;
    }
}

std::optional<Key> keyOf(const QKeyEvent& e)
{
    switch (e.key()) {
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    case Qt::Key_Insert: return Key::Insert;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_Backspace: return Key::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Key::Tab;
    case Qt::Key_F1: return Key::F1;
    case Qt::Key_F3: return Key::F3;
    case Qt::Key_F9: return Key::F9;
    case Qt::Key_A: return Key::A;
    case Qt::Key_B: return Key::B;
    case Qt::Key_C: return Key::C;
    case Qt::Key_H: return Key::H;
    case Qt::Key_I: return Key::I;
    case Qt::Key_L: return Key::L;
    case Qt::Key_M: return Key::M;
    case Qt::Key_N: return Key::N;
    case Qt::Key_T: return Key::T;
    case Qt::Key_U: return Key::U;
    case Qt::Key_V: return Key::V;
    case Qt::Key_X: return Key::X;
    case Qt::Key_Y: return Key::Y;
    case Qt::Key_Z: return Key::Z;
    default: break;
    }
    if (e.key() >= Qt::Key_0 && e.key() <= Qt::Key_9) return digitKey(e.key() - Qt::Key_0);
    // Asked only with Shift held: some layouts type a symbol such as ( without it, and that must
    // not pass for a digit.
    if (e.modifiers() & Qt::ShiftModifier) return shiftedDigit(e);
    return std::nullopt;
}

} // namespace

std::optional<KeyStroke> MapKey(const QKeyEvent& event)
{
    const auto key = keyOf(event);
    if (!key) return std::nullopt;
    unsigned mods = NoMod;
    const Qt::KeyboardModifiers m = event.modifiers();
    if (m & Qt::ShiftModifier) mods |= Shift;
    if (m & Qt::ControlModifier) mods |= Ctrl;
    if (m & Qt::AltModifier) mods |= Alt;
    // Shift+Tab arrives as Backtab, with or without the Shift flag.
    if (event.key() == Qt::Key_Backtab) mods |= Shift;
    return KeyStroke{*key, mods};
}

std::optional<ProgramCommand> CommandKeyOf(const QKeyEvent& event)
{
    // MapKey leaves the Meta key out of its result, so without this test Meta+F3 would be looked
    // up as plain F3.
    if (event.modifiers() & Qt::MetaModifier) return std::nullopt;
    const auto stroke = MapKey(event);
    return stroke ? LookupCommandKey(stroke->key, stroke->modifiers) : std::nullopt;
}

std::optional<unsigned char> KeyChar(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    // With Alt or Meta held, no key types a character, not even Escape or Enter.
    if (m & (Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    const bool ctrl = m & Qt::ControlModifier;
    // The keys whose characters do not depend on the layout.
    switch (event.key()) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return ctrl ? 127 : 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ctrl ? 10 : 13;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (ctrl) return std::nullopt;
        return 9;
    case Qt::Key_Delete: return std::nullopt; // a key, no character
    default: break;
    }
    // X gives Ctrl with the space bar a NUL and Ctrl with the digits 2 to 8
    // control characters; Windows gives a blank and nothing.
    if (ctrl && event.key() == Qt::Key_Space) return 32;
    // Stops before the event's text is read, which may hold one of those control characters.
    if (ctrl && event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9) return std::nullopt;
    const auto ucs = event.text().toUcs4();
    // Counted in whole code points, so a character outside the basic plane is still one. No text,
    // or more than one character, becomes 0.
    const char32_t c = ucs.size() == 1 ? ucs[0] : 0;
    if (c != 0 && c < 32) return static_cast<unsigned char>(c);
    if (ctrl) {
        const int k = event.key();
        // Reached when the event's text held no control character; the key gives it instead:
        // Ctrl+C is 'C' - 'A' + 1 = 3.
        if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<unsigned char>(k - Qt::Key_A + 1);
        switch (k) {
        case Qt::Key_BracketLeft: return 27;
        case Qt::Key_Backslash: return 28;
        case Qt::Key_BracketRight: return 29;
        default: return std::nullopt;
        }
    }
    if (c == 0) return std::nullopt;
    // The euro sign becomes 0x80; a character that the code page lacks, such as a Greek alpha,
    // types nothing.
    return cp1252::FromUnicode(c);
}

} // namespace scrivelle
