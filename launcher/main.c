/* scrivelle.exe: the editor's door for Windows programs under Wine.

   A Windows host such as Game Maker starts this launcher with a Windows
   script path, waits for it to end and then reads the script back. The
   launcher turns the path into the Unix path Wine maps it to, starts the
   Linux program scrivelle on it and ends only when that program has ended,
   with its exit status. */
#include "arguments.h"
#include "native_run.h"
#include "program_path.h"
#include "wine_paths.h"

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

/* The status of a launch that failed before or instead of the program. */
#define LAUNCH_FAILED 1

static int fail(const WCHAR* format, ...)
{
    WCHAR text[4096];
    va_list args;
    va_start(args, format);
    _vsnwprintf(text, sizeof text / sizeof text[0], format, args);
    va_end(args);
    text[sizeof text / sizeof text[0] - 1] = 0;
    MessageBoxW(NULL, text, L"Scrivelle", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    return LAUNCH_FAILED;
}

/* The system's text for an error code, without its line break. */
static const WCHAR* error_text(DWORD error, WCHAR* out, DWORD room)
{
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0, out, room,
                             NULL);
    while (n > 0 && (out[n - 1] == L'\r' || out[n - 1] == L'\n' || out[n - 1] == L' ' || out[n - 1] == L'.')) --n;
    if (n == 0) _snwprintf(out, room, L"error %lu", error);
    else out[n] = 0;
    return out;
}

static char* current_unix_folder(void)
{
    WCHAR folder[MAX_PATH + 1];
    DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, folder);
    return n && n <= MAX_PATH ? unix_path_of(folder) : NULL;
}

/* Whether the folder that would hold the file exists: Wine gives a path on
   a drive letter the prefix does not have a Unix path all the same (inside
   its list of drives), which leads nowhere. */
static BOOL folder_of_file_exists(const WCHAR* path)
{
    const DWORD room = 32768;
    WCHAR* full = malloc(sizeof(WCHAR) * room);
    if (!full) return FALSE;
    const DWORD n = GetFullPathNameW(path, room, full, NULL);
    WCHAR* slash = n && n < room ? wcsrchr(full, L'\\') : NULL;
    BOOL exists = FALSE;
    if (slash) {
        slash[1] = 0;
        const DWORD attributes = GetFileAttributesW(full);
        exists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    free(full);
    return exists;
}

/* The full Windows path of the file in UTF-8, as the program's messages
   name it; NULL when it cannot be had. Free with free(). */
static char* full_windows_path_utf8(const WCHAR* path)
{
    const DWORD room = 32768;
    WCHAR* full = malloc(sizeof(WCHAR) * room);
    if (!full) return NULL;
    const DWORD n = GetFullPathNameW(path, room, full, NULL);
    char* utf8 = NULL;
    if (n && n < room) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, full, -1, NULL, 0, NULL, NULL);
        utf8 = size > 0 ? malloc((size_t)size) : NULL;
        if (utf8 && WideCharToMultiByte(CP_UTF8, 0, full, -1, utf8, size, NULL, NULL) != size) {
            free(utf8);
            utf8 = NULL;
        }
    }
    free(full);
    return utf8;
}

/* How the host asked this launcher's window to be shown, which the
   program's window takes on: the show command of the start-up information,
   or -1 when the host asked for none. */
static int requested_show(void)
{
    STARTUPINFOW si;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    GetStartupInfoW(&si);
    return (si.dwFlags & STARTF_USESHOWWINDOW) ? (int)si.wShowWindow : -1;
}

static int launch(void)
{
    if (!wine_paths_available())
        return fail(L"Scrivelle cannot start: this launcher runs the Linux program scrivelle and works only under "
                    L"Wine.");

    WCHAR* windows_script = script_argument(GetCommandLineW());
    char* script = NULL;
    if (windows_script) {
        if (folder_of_file_exists(windows_script)) script = unix_path_of(windows_script);
        if (!script)
            return fail(L"Scrivelle cannot open \"%ls\": the path has no Linux path (its drive or folder does not "
                        L"exist).",
                        windows_script);
    }

    char* looked_at = NULL;
    char* program = native_program_path(&looked_at);
    if (!program) {
        WCHAR* where = looked_at ? unix_path_text(looked_at) : NULL;
        return fail(L"Scrivelle cannot start: the Linux program was not found at \"%ls\". Keep scrivelle.exe beside "
                    L"the program scrivelle, or install both with cmake --install.",
                    where ? where : L"scrivelle");
    }

    char* folder = current_unix_folder();
    char* windows_utf8 = windows_script ? full_windows_path_utf8(windows_script) : NULL;
    const run_result run = run_native(program, script, windows_utf8, requested_show(), folder);
    WCHAR* program_text = unix_path_text(program);
    WCHAR reason[512];
    switch (run.outcome) {
    case RUN_ENDED:
        return (int)run.status;
    case RUN_VANISHED:
        return LAUNCH_FAILED; /* the program was ended from outside: nothing to tell */
    case RUN_MISSING:
        return fail(L"Scrivelle cannot start: the Linux program was not found at \"%ls\".", program_text);
    case RUN_NOT_EXECUTABLE:
        return fail(L"Scrivelle cannot start: the Linux program \"%ls\" may not be run (it is not executable).",
                    program_text);
    case RUN_NO_FOLDER:
        return fail(L"Scrivelle cannot start: no folder for the launcher could be made in the temporary folder (%ls).",
                    error_text(run.error, reason, 512));
    case RUN_NO_SHELL:
        return fail(L"Scrivelle cannot start: /bin/sh could not be started (%ls).", error_text(run.error, reason, 512));
    case RUN_SHELL_SILENT:
        return fail(L"Scrivelle cannot start: /bin/sh was started but did not run the program.");
    }
    return LAUNCH_FAILED;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR command_line, int show)
{
    (void)instance;
    (void)previous;
    (void)command_line;
    (void)show;
    ExitProcess((UINT)launch());
}
