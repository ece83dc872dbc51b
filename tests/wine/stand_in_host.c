/* A stand-in for the host, for the tests: a Windows program that uses an
   external editor the way Game Maker does. It writes a script with CR LF
   line breaks into a fresh folder in its Windows temp folder, starts the
   editor with the quoted path, waits for it to end and reads the script
   back.

     stand_in_host.exe EDITOR REPORT_FOLDER [SCRIPT_NAME [HOW]]

   SCRIPT_NAME may name folders too (Games\a.gml): they are made first.
   HOW changes what the editor is handed:
     upper-case     the script's path in capitals, as Windows programs may:
                    the name must still reach the same file;
     split-quotes   the path in two quoted parts, "Z:\dir\a"" b.gml", which
                    a command line split at blanks with double quotes
                    grouping reads as the one path Z:\dir\a b.gml;
     missing-drive  the script's name on drive Q:, which the prefix lacks;
     maximized      the editor asked to show its window maximized
                    (SW_SHOWMAXIMIZED in its start-up information), as
                    Windows programs may ask of the programs they start;
     minimized      the same for a minimized window that is not activated
                    (SW_SHOWMINNOACTIVE);
     cr-only        the script's lines end with a lone CR ("a = 1;\rb = 2;");
     lf-only        the script's lines end with a lone LF ("a = 1;\nb = 2;");
     absent         no script is written: the editor starts on a name that
                    does not exist yet.

   Into REPORT_FOLDER it writes `script` (the script's Windows path, UTF-8)
   once the editor has been started, then `read-back` (the bytes read back,
   or `read-back-error` when they could not be read) and last `status` (the
   editor's exit status), so that a test sees
   `status` only after the wait has ended. The script stays where it is:
   an editor whose launcher was killed still writes it at its close. */
#include <windows.h>

#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static const char original[] = "a = 1;\r\nb = 2;";
static const char cr_only[] = "a = 1;\rb = 2;";
static const char lf_only[] = "a = 1;\nb = 2;";

static void die(const char* what)
{
    fprintf(stderr, "stand-in host: %s failed (%lu)\n", what, GetLastError());
    ExitProcess(100);
}

static void write_bytes(const WCHAR* path, const char* bytes, DWORD size)
{
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD written = 0;
    if (h == INVALID_HANDLE_VALUE || !WriteFile(h, bytes, size, &written, NULL) || written != size) die("write");
    CloseHandle(h);
}

static void report(const WCHAR* folder, const WCHAR* name, const char* bytes, DWORD size)
{
    WCHAR path[2048];
    _snwprintf(path, 2048, L"%ls\\%ls", folder, name);
    write_bytes(path, bytes, size);
}

static char* utf8(const WCHAR* text)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    char* out = malloc((size_t)n);
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out, n, NULL, NULL);
    return out;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR unused, int show)
{
    (void)instance, (void)previous, (void)unused, (void)show;
    int argc = 0;
    WCHAR** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) die("usage: stand_in_host.exe EDITOR REPORT_FOLDER [SCRIPT_NAME [HOW]]");
    const WCHAR* editor = argv[1];
    const WCHAR* reports = argv[2];
    const WCHAR* name = argc > 3 ? argv[3] : L"Script Name.gml";
    const WCHAR* how = argc > 4 ? argv[4] : L"";

    WCHAR temp[MAX_PATH + 1], folder[1024], script[2048];
    if (!GetTempPathW(MAX_PATH + 1, temp)) die("GetTempPath");
    /* Scripts stay, and process ids come again: a fresh folder each time. */
    for (unsigned attempt = 0;; ++attempt) {
        _snwprintf(folder, 1024, L"%lsgm_ttt_%lu_%u", temp, GetCurrentProcessId(), attempt);
        if (CreateDirectoryW(folder, NULL)) break;
        if (GetLastError() != ERROR_ALREADY_EXISTS || attempt > 1000) die("CreateDirectory");
    }
    _snwprintf(script, 2048, L"%ls\\%ls", folder, name);
    /* The folders the name goes through. */
    for (WCHAR* sep = wcschr(script + wcslen(folder) + 1, L'\\'); sep; sep = wcschr(sep + 1, L'\\')) {
        *sep = 0;
        if (!CreateDirectoryW(script, NULL)) die("CreateDirectory (the script's folders)");
        *sep = L'\\';
    }
    if (wcscmp(how, L"cr-only") == 0) write_bytes(script, cr_only, sizeof cr_only - 1);
    else if (wcscmp(how, L"lf-only") == 0) write_bytes(script, lf_only, sizeof lf_only - 1);
    else if (wcscmp(how, L"absent") != 0) write_bytes(script, original, sizeof original - 1);

    WCHAR given[2048], quoted[2100];
    wcscpy(given, script);
    if (wcscmp(how, L"upper-case") == 0) CharUpperW(given);
    if (wcscmp(how, L"missing-drive") == 0) _snwprintf(given, 2048, L"Q:\\%ls", name);
    const WCHAR* blank = wcschr(given, L' ');
    if (wcscmp(how, L"split-quotes") == 0 && blank)
        _snwprintf(quoted, 2100, L"\"%.*ls\"\"%ls\"", (int)(blank - given), given, blank);
    else
        _snwprintf(quoted, 2100, L"\"%ls\"", given);
    WCHAR command[4096];
    _snwprintf(command, 4096, L"\"%ls\" %ls", editor, quoted);
    STARTUPINFOW si;
    PROCESS_INFORMATION pi;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    if (wcscmp(how, L"maximized") == 0 || wcscmp(how, L"minimized") == 0) {
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = wcscmp(how, L"maximized") == 0 ? SW_SHOWMAXIMIZED : SW_SHOWMINNOACTIVE;
    }
    if (!CreateProcessW(editor, command, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) die("CreateProcess");
    char* script_text = utf8(given);
    report(reports, L"script", script_text, (DWORD)strlen(script_text));

    if (WaitForSingleObject(pi.hProcess, INFINITE) != WAIT_OBJECT_0) die("WaitForSingleObject");
    DWORD status = 0;
    if (!GetExitCodeProcess(pi.hProcess, &status)) die("GetExitCodeProcess");

    /* A script that cannot be read back (another program holds it, say)
       is named in `read-back-error`, with the system's error number, in
       place of `read-back`. */
    HANDLE h = CreateFileW(script, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    static char back[1 << 20];
    DWORD size = 0;
    if (h != INVALID_HANDLE_VALUE && ReadFile(h, back, sizeof back, &size, NULL)) {
        report(reports, L"read-back", back, size);
    } else {
        char error[32];
        snprintf(error, sizeof error, "%lu\n", GetLastError());
        report(reports, L"read-back-error", error, (DWORD)strlen(error));
    }
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);

    char status_text[32];
    snprintf(status_text, sizeof status_text, "%lu\n", status);
    report(reports, L"status", status_text, (DWORD)strlen(status_text));
    return 0;
}
