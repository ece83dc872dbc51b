// The common open and save dialogs on Windows, shown by the system
// (GetOpenFileNameW, GetSaveFileNameW) with the settings the commands ask
// for: the system's title and starting folder, no default extension (so the
// dialog adds none to what the user types), no read-only check box, a
// resizable window, no question before an existing file is chosen for
// saving, no check that a file chosen for opening exists. The dialog offers
// the name the command gives it (the one last chosen in it). Nothing of the
// program's goes to the registry, and the current folder stays as it was.
#include "commands/qt/file_commands.h"

#include <QWidget>

#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

namespace scrivelle {

namespace {

// Qt's "Description (patterns)" entries, separated by ";;", as the system's
// list: description, NUL, patterns separated by ";", NUL, and a NUL at the
// end.
std::wstring SystemFilter(const QString& nameFilter)
{
    std::wstring out;
    for (const QString& entry : nameFilter.split(QStringLiteral(";;"))) {
        const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
        const qsizetype close = entry.lastIndexOf(QLatin1Char(')'));
        QString description = entry;
        QString patterns = QStringLiteral("*");
        if (open >= 0 && close > open) {
            description = entry.left(open).trimmed();
            patterns = entry.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts).join(';');
        }
        out += description.toStdWString();
        out += L'\0';
        out += patterns.toStdWString();
        out += L'\0';
    }
    out += L'\0';
    return out;
}

std::optional<QString> Run(bool save, QWidget* parent, const QString& nameFilter, const QString& offeredName)
{
    const std::wstring filter = SystemFilter(nameFilter);
    // Room for the longest path the system takes.
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring offered = offeredName.toStdWString();
    offered.copy(name.data(), std::min(offered.size(), name.size() - 1));

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = parent ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    const BOOL chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    // Cancelled, or a name the dialog could not hand over: nothing chosen.
    if (!chosen || name[0] == L'\0') return std::nullopt;
    return QString::fromWCharArray(name.data());
}

} // namespace

std::optional<QString> QtFileDialogs::chooseSaveName(const QString& nameFilter, const QString& offeredName)
{
    return Run(true, SaveDialog1.parent(), nameFilter, offeredName);
}

std::optional<QString> QtFileDialogs::chooseOpenName(const QString& nameFilter, const QString& offeredName)
{
    return Run(false, OpenDialog1.parent(), nameFilter, offeredName);
}

} // namespace scrivelle
