// The File menu's file commands: "Save to file...", "Export to GML..." and
// "Import GML". They move the text between the editor and files the user
// picks, and never change the script path of the edit cycle; a save onto
// the script itself is told to the window (onWritten), which remembers what
// its own write left there.
//
// Each dialog offers the name last chosen in it (the save dialog is shared by
// both save commands). A chosen name gets the command's extension appended
// always, also when it already ends in one, and goes to the system as the
// bytes it uses for file names (QFile::encodeName; UTF-8 on Windows, where
// the core takes that). Failures of the write or
// the load are not caught here: they reach the window's handler wrapper,
// which shows them.
#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace scrivelle {

class ScriptEditor;

inline constexpr std::string_view kTextFileFilter = "Text files (*.txt)|*.txt";
inline constexpr std::string_view kScriptFileFilter = "Script files|*.gml";

// The two common dialogs, shown modally.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The full path chosen, or nothing when the user cancelled. `nameFilter`
    // is in Qt's syntax; `offeredName` may be empty.
    virtual std::optional<QString> chooseSaveName(const QString& nameFilter, const QString& offeredName) = 0;
    virtual std::optional<QString> chooseOpenName(const QString& nameFilter, const QString& offeredName) = 0;
};

// One of the two common dialogs. It exists with all its settings from the
// start, but the Qt dialog behind it is made when it is first needed (its
// first showing): a Qt file dialog starts reading the folder it shows, and
// the file type of every file there, as soon as it is made, and a program
// that only edits its script must not look into any folder it was not asked
// to. Once made it lives as long as this object and keeps its folder.
class FileDialog {
public:
    FileDialog(QWidget* parent, const char* name, QFileDialog::AcceptMode mode);
    ~FileDialog();
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    // The Qt dialog, made at the first call.
    QFileDialog& dialog();
    QFileDialog* data() { return &dialog(); }
    QFileDialog* operator->() { return &dialog(); }
    operator QFileDialog*() { return &dialog(); }
    // Whether the Qt dialog has been made yet.
    bool made() const { return !dialog_.isNull(); }
    // The window it opens over.
    QWidget* parent() const { return parent_; }

private:
    QWidget* parent_;
    const char* name_;
    QFileDialog::AcceptMode mode_;
    QPointer<QFileDialog> dialog_;
};

// Qt's file dialogs: no question before replacing a file, no check that a
// file to open exists, no default extension, the system's title and folder.
// Both live as long as this object, each keeping its own folder. On Windows
// the two are the system's common dialogs themselves, shown by the system
// (platform/common_dialogs_windows.cpp): Qt's would add the filter's
// extension to the name typed and keep their history in the registry.
class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent);
    ~QtFileDialogs() override;
    QtFileDialogs(const QtFileDialogs&) = delete;
    QtFileDialogs& operator=(const QtFileDialogs&) = delete;

    std::optional<QString> chooseSaveName(const QString& nameFilter, const QString& offeredName) override;
    std::optional<QString> chooseOpenName(const QString& nameFilter, const QString& offeredName) override;

    FileDialog SaveDialog1;
    FileDialog OpenDialog1;
};

class FileCommands {
public:
    FileCommands(ScriptEditor& editor, FileDialogs& dialogs) : editor_(editor), dialogs_(dialogs) {}

    void Savetofile1Click();
    void Exporttofile1Click();
    void ImportGML1Click();
    // What "Export to GML..." does; false when the user cancelled. A close
    // without a script path saves the text this way.
    bool ExportScript();

    // Called with the path of every file a save wrote, also one that failed
    // part way.
    void onWritten(std::function<void(const std::string& path)> wrote) { wrote_ = std::move(wrote); }

    // The names the dialogs offer when they open next.
    const QString& saveDialogName() const { return saveName_; }
    const QString& openDialogName() const { return openName_; }

private:
    bool saveWith(std::string_view filter, const char* extension);

    ScriptEditor& editor_;
    FileDialogs& dialogs_;
    QString saveName_;
    QString openName_;
    std::function<void(const std::string& path)> wrote_;
};

} // namespace scrivelle
