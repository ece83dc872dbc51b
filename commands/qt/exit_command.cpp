/*
 * Decides whether the program may end. Unchanged text short-circuits the test, so `askUser` is
 * then not called and no question box appears.
 */
#include "commands/qt/exit_command.h"

#include <QMessageBox>

namespace scrivelle {

bool MayLeaveWithoutWriting(bool textUnchanged, const std::function<bool()>& askUser)
{
    return textUnchanged || askUser();
}

bool AskLeaveWithoutWriting(QWidget* parent, const QString& caption)
{
    return QMessageBox::question(parent, caption, QString::fromLatin1(kLeaveQuestion),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

} // namespace scrivelle
