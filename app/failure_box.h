// The failure box: every failure that reaches the top level is shown here, in
// a modal box with the error icon, one OK button and the program title as its
// caption.
#pragma once

#include <exception>
#include <string>

class QWidget;

namespace scrivelle {

// Shows the message (a full stop appended by the usual rule) and returns
// when the user has dismissed the box.
void ShowFailureBox(const std::string& message);

// Shows the failure that `error` holds.
void ShowFailure(std::exception_ptr error);

// The caption of the program's message boxes.
std::string ProgramCaption();

} // namespace scrivelle
