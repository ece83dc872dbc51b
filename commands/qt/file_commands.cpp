#include "commands/qt/file_commands.h"

#include "commands/file_filter.h"
#include "core/file_access.h"
#include "widgets/script_editor.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <new>

namespace scrivelle {

namespace {

QString QtFilter(std::string_view filter)
{
    return QString::fromStdString(QtNameFilter(filter));
}

// File names go to the system as the bytes it uses for them: on Windows the
// core takes UTF-8 (QFile::encodeName would give the ANSI code page, which
// cannot hold every name).
std::string SystemPath(const QString& path)
{
#ifdef _WIN32
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

QFileDialog* MakeDialog(QWidget* parent, const char* name, QFileDialog::AcceptMode mode)
{
    auto* d = new QFileDialog(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setAcceptMode(mode);
    d->setFileMode(QFileDialog::AnyFile);
    d->setOption(QFileDialog::DontConfirmOverwrite, true);
    // The filter's description is shown as given, without Qt's pattern list.
    d->setOption(QFileDialog::HideNameFilterDetails, true);
    d->setDefaultSuffix(QString());
    return d;
}

// Qt's completion of the name field can finish reading a folder after the
// dialog has closed, and would then open its list over the main window and
// take the mouse and the keyboard. So the name field has its completer only
// while the dialog shows.
class NameCompletionWhileShown {
public:
    explicit NameCompletionWhileShown(QFileDialog& d) : dialog_(d)
    {
        QLineEdit* edit = nameField();
        if (!edit || edit->completer()) return;
        if (auto* c = d.findChild<QCompleter*>(QString(), Qt::FindDirectChildrenOnly)) edit->setCompleter(c);
    }
    ~NameCompletionWhileShown()
    {
        QLineEdit* edit = nameField();
        if (!edit || !edit->completer()) return;
        edit->completer()->popup()->hide();
        edit->setCompleter(nullptr); // the dialog keeps owning it
    }
    NameCompletionWhileShown(const NameCompletionWhileShown&) = delete;
    NameCompletionWhileShown& operator=(const NameCompletionWhileShown&) = delete;

private:
    QLineEdit* nameField() const { return dialog_.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    QFileDialog& dialog_;
};

#ifndef _WIN32
std::optional<QString> Run(QFileDialog& d, const QString& nameFilter, const QString& offeredName)
{
    d.setNameFilter(nameFilter);
    d.selectNameFilter(nameFilter);
    d.selectFile(offeredName);
    int result = QDialog::Rejected;
    {
        const NameCompletionWhileShown completion(d);
        result = d.exec();
    }
    if (result != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = d.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return chosen.first();
}
#endif

} // namespace

FileDialog::FileDialog(QWidget* parent, const char* name, QFileDialog::AcceptMode mode)
    : parent_(parent), name_(name), mode_(mode)
{
}

FileDialog::~FileDialog() { delete dialog_; }

QFileDialog& FileDialog::dialog()
{
    if (!dialog_) dialog_ = MakeDialog(parent_, name_, mode_);
    return *dialog_;
}

QtFileDialogs::QtFileDialogs(QWidget* parent)
    : SaveDialog1(parent, "SaveDialog1", QFileDialog::AcceptSave),
      OpenDialog1(parent, "OpenDialog1", QFileDialog::AcceptOpen)
{
}

QtFileDialogs::~QtFileDialogs() = default;

#ifndef _WIN32
// On Windows they are the system's own (platform/common_dialogs_windows.cpp).
std::optional<QString> QtFileDialogs::chooseSaveName(const QString& nameFilter, const QString& offeredName)
{
    return Run(SaveDialog1.dialog(), nameFilter, offeredName);
}

std::optional<QString> QtFileDialogs::chooseOpenName(const QString& nameFilter, const QString& offeredName)
{
    return Run(OpenDialog1.dialog(), nameFilter, offeredName);
}
#endif

void FileCommands::Savetofile1Click() { saveWith(kTextFileFilter, ".txt"); }

void FileCommands::Exporttofile1Click() { ExportScript(); }

bool FileCommands::ExportScript() { return saveWith(kScriptFileFilter, ".gml"); }

bool FileCommands::saveWith(std::string_view filter, const char* extension)
{
    const std::optional<QString> chosen = dialogs_.chooseSaveName(QtFilter(filter), saveName_);
    if (!chosen) return false;
    saveName_ = *chosen;
    // A link chosen in the dialog is written through, to the file it names
    // now; the save itself follows no link.
    const std::string path = ResolveFile(SystemPath(*chosen + QLatin1String(extension))).path;
    try {
        editor_.SaveScriptFile(path);
    } catch (...) {
        if (wrote_) wrote_(path);
        throw;
    }
    if (wrote_) wrote_(path);
    return true;
}

void FileCommands::ImportGML1Click()
{
    const std::optional<QString> chosen = dialogs_.chooseOpenName(QtFilter(kScriptFileFilter), openName_);
    if (!chosen) return;
    openName_ = *chosen;
    const std::string path = SystemPath(*chosen);
    // Memory that runs out while the editor takes in the text fails the
    // load like any other reason, as it does while the file is read.
    try {
        editor_.LoadScriptFile(path);
    } catch (const std::bad_alloc&) {
        FailOpen(path, kOutOfMemory);
    }
}

} // namespace scrivelle
