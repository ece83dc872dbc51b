// The File menu's "Exit": the program ends without writing the script back.
// When the text is no longer what was loaded at start, the user is asked
// first.
#pragma once

#include <functional>

class QString;
class QWidget;

namespace scrivelle {

inline constexpr char kLeaveQuestion[] = "Leave without writing your changes back?";

// Whether Exit may leave: at once when the text is the loaded one, else when
// `askUser` answers yes.
bool MayLeaveWithoutWriting(bool textUnchanged, const std::function<bool()>& askUser);

// The question box, with Yes and No (No the default); true on Yes.
bool AskLeaveWithoutWriting(QWidget* parent, const QString& caption);

} // namespace scrivelle
