/*
 * Turns a message or a caught exception into a modal box. The text passes through three steps in
 * order: the host's paths, the full stop, then the decoding of its bytes; exec() holds the caller
 * until the box is closed.
 */
#include "app/failure_box.h"

#include "app/box_text.h"
#include "app/host_path.h"
#include "app/program_title.h"
#include "core/failure.h"
#include "resources/pictures.h"

#include <QApplication>
#include <QMessageBox>

namespace scrivelle {

std::string ProgramCaption()
{
    return ProgramTitle(QCoreApplication::applicationFilePath().toStdString());
}

void ShowFailureBox(const std::string& message)
{
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(ProgramCaption()),
                    BoxText(WithFullStop(InHostTerms(message))), QMessageBox::Ok, QApplication::activeWindow());
    // Also before the main window exists, whose icon the box has otherwise.
    box.setWindowIcon(ProgramIcon());
    // Without this Qt guesses the format, and a message that holds tags could show as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(QStringLiteral("FailureBox"));
    box.exec();
}

void ShowFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ShowFailureBox(e.what());
    } catch (...) {
        ShowFailureBox("Unknown failure");
    }
}

} // namespace scrivelle
