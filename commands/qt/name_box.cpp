/*
 * Keeps a line edit to one script line through a validator that rewrites the input instead of
 * refusing it; OneScriptLine does the cutting and replacing.
 */
#include "commands/qt/name_box.h"

#include "commands/name_box_text.h"
#include "widgets/cp1252.h"

#include <QLineEdit>
#include <QValidator>

#include <string_view>

namespace scrivelle {

namespace {

bool ScriptHolds(char32_t c) { return cp1252::FromUnicode(c).has_value(); }

class OneScriptLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    // The box takes the text that this leaves in `input`, with the caret
    // at `pos`.
    State validate(QString& input, int& pos) const override
    {
        // This view looks into the buffer of `input`, so it must not be read once `input` has been
        // assigned below.
        const std::u16string_view text(reinterpret_cast<const char16_t*>(input.utf16()), std::size_t(input.size()));
        const NameBoxText kept = OneScriptLine(text, std::size_t(pos < 0 ? 0 : pos), ScriptHolds);
        if (kept.text != text) {
            input = QString::fromStdU16String(kept.text);
            pos = int(kept.caret);
        }
        return Acceptable;
    }
};

} // namespace

// setValidator takes no ownership; the box as parent deletes the validator.
void HoldOneScriptLine(QLineEdit& box) { box.setValidator(new OneScriptLineValidator(&box)); }

} // namespace scrivelle
