#include "app/failure_box.h"

#include "app/host_path.h"
#include "app/program_title.h"
#include "core/failure.h"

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
                    QString::fromStdString(WithFullStop(InHostTerms(message))), QMessageBox::Ok, QApplication::activeWindow());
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
