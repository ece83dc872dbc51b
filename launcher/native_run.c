#include "native_run.h"

#include "small_files.h"
#include "wine_paths.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

/* The shell's side of the wait. It reads every path from a file of its own,
   byte for byte (no code page and no quoting stands between the launcher and
   the program), and runs the program with no input. */
static const char run_script[] =
    "PATH=/usr/bin:/bin:$PATH\n"
    "here=$(pwd) || exit 1\n"
    "echo $$ >pid.new && mv pid.new pid || exit 1\n"
    "value() { v=$(cat \"$here/$1\"; echo x); v=${v%x}; }\n"
    /* A launcher that is gone (killed, or its Wine server ended) reads no
       status: the folder goes with the shell. */
    "gone() {\n"
    "  [ -n \"${SCRIVELLE_LAUNCHER_PROCESS:-}\" ] || return 1\n"
    "  set -- $SCRIVELLE_LAUNCHER_PROCESS\n"
    "  s=$(cat /proc/$1/stat 2>/dev/null) || return 0\n"
    "  start=$2; s=${s##*) }; set -- $s\n"
    "  [ \"$1\" = Z ] || [ \"${20}\" != \"$start\" ]\n"
    "}\n"
    "finish() {\n"
    "  echo \"$1\" >\"$here/status.new\" && mv \"$here/status.new\" \"$here/status\"\n"
    "  if gone; then rm -rf \"$here\"; fi\n"
    "  exit 0\n"
    "}\n"
    "value program; program=$v\n"
    "[ -f \"$program\" ] || finish missing\n"
    "[ -x \"$program\" ] || finish not-executable\n"
    /* The launcher's Linux process: the one that holds ./launcher open,
       other than Wine's server. The program watches it, by its id and its
       start time. */
    "pattern=$(printf '%s/launcher' \"$here\" | sed 's/[][*?\\\\]/\\\\&/g')\n"
    "for fd in $(find /proc/[0-9]*/fd -maxdepth 1 -lname \"$pattern\" 2>/dev/null); do\n"
    "  p=${fd#/proc/}; p=${p%%/*}\n"
    "  case $(cat /proc/$p/comm 2>/dev/null) in wineserver*|'') continue ;; esac\n"
    "  s=$(cat /proc/$p/stat 2>/dev/null) || continue\n"
    "  s=${s##*) }; set -- $s\n"
    "  SCRIVELLE_LAUNCHER_PROCESS=\"$p ${20}\"; export SCRIVELLE_LAUNCHER_PROCESS\n"
    "  break\n"
    "done\n"
    /* The script as Game Maker knows it, for the program's messages. */
    "if [ -f windows-script ]; then\n"
    "  value windows-script; SCRIVELLE_LAUNCHER_SCRIPT=$v; export SCRIVELLE_LAUNCHER_SCRIPT\n"
    "fi\n"
    /* How the host asked the window to be shown. */
    "if [ -f show ]; then value show; SCRIVELLE_LAUNCHER_SHOW=$v; export SCRIVELLE_LAUNCHER_SHOW; fi\n"
    "if [ -f folder ]; then value folder; cd \"$v\" 2>/dev/null || cd /; else cd /; fi\n"
    "if [ -f \"$here/script\" ]; then value script; \"$program\" \"$v\" </dev/null; else \"$program\" </dev/null; fi\n"
    "finish $?\n";

static const WCHAR* const folder_files[] = {L"run.sh",   L"program", L"script",  L"windows-script",
                                            L"show",     L"folder",  L"launcher", L"pid",
                                            L"pid.new",  L"status",  L"status.new"};

/* The longest path the launcher builds: the status folder plus a name. */
#define PATH_ROOM 1024

static void file_in(WCHAR* out, const WCHAR* folder, const WCHAR* name)
{
    _snwprintf(out, PATH_ROOM, L"%ls\\%ls", folder, name);
    out[PATH_ROOM - 1] = 0;
}

static BOOL write_file(const WCHAR* folder, const WCHAR* name, const char* bytes)
{
    WCHAR path[PATH_ROOM];
    file_in(path, folder, name);
    return write_new_file(path, bytes);
}

static BOOL read_folder_file(const WCHAR* folder, const WCHAR* name, char* out, DWORD room)
{
    WCHAR path[PATH_ROOM];
    file_in(path, folder, name);
    return read_small_file(path, out, room);
}

/* The stat line of a Linux process, read through Wine's view of /proc. */
static BOOL read_process_stat(const char* which, char* out, DWORD room)
{
    char unix_path[64];
    snprintf(unix_path, sizeof unix_path, "/proc/%s/stat", which);
    WCHAR* path = windows_path_of(unix_path);
    if (!path) return FALSE;
    BOOL ok = read_small_file(path, out, room);
    free(path);
    return ok && out[0];
}

/* The state letter and the start time (in clock ticks since boot) of a
   stat line; the start time tells a reused process id from the original. */
static BOOL parse_stat(const char* stat, char* state, unsigned long long* start)
{
    const char* p = strrchr(stat, ')');
    if (!p) return FALSE;
    ++p;
    /* After the name: field 3 is the state, field 22 the start time. */
    for (int field = 3; field <= 22; ++field) {
        while (*p == ' ') ++p;
        if (!*p) return FALSE;
        if (field == 3) *state = *p;
        if (field == 22) {
            *start = strtoull(p, NULL, 10);
            return TRUE;
        }
        while (*p && *p != ' ') ++p;
    }
    return FALSE;
}

typedef struct {
    BOOL known;
    char id[24];
    unsigned long long start;
} shell_process;

/* Whether the shell still runs. A zombie has ended; a process with the same
   id but another start time is someone else's. */
static BOOL shell_alive(const shell_process* shell)
{
    char stat[1024], state = 0;
    unsigned long long start = 0;
    if (!read_process_stat(shell->id, stat, sizeof stat) || !parse_stat(stat, &state, &start)) return FALSE;
    return state != 'Z' && state != 'X' && start == shell->start;
}

static BOOL learn_shell(const WCHAR* folder, shell_process* shell)
{
    char text[32];
    if (!read_folder_file(folder, L"pid", text, sizeof text)) return FALSE;
    unsigned long id = strtoul(text, NULL, 10);
    if (id == 0) return FALSE;
    snprintf(shell->id, sizeof shell->id, "%lu", id);
    char stat[1024], state = 0;
    shell->known = read_process_stat(shell->id, stat, sizeof stat) && parse_stat(stat, &state, &shell->start);
    return TRUE;
}

static void remove_status_folder(const WCHAR* folder)
{
    WCHAR path[PATH_ROOM];
    for (size_t i = 0; i < sizeof folder_files / sizeof folder_files[0]; ++i) {
        file_in(path, folder, folder_files[i]);
        DeleteFileW(path);
    }
    RemoveDirectoryW(folder);
}

/* The folders that launchers left behind when they were killed. Each
   launcher holds the file `launcher` in its folder open, sharing it with
   readers alone, so that nobody can delete it while the launcher runs; a
   folder whose file can be deleted belongs to a launcher that is gone. A
   folder without the file (one being made this moment) is left alone. */
static void remove_stale_folders(const WCHAR* temp)
{
    WCHAR pattern[PATH_ROOM], folder[PATH_ROOM], token[PATH_ROOM];
    _snwprintf(pattern, PATH_ROOM, L"%lsscrivelle-*", temp);
    pattern[PATH_ROOM - 1] = 0;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(pattern, &found);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        _snwprintf(folder, PATH_ROOM, L"%ls%ls", temp, found.cFileName);
        folder[PATH_ROOM - 1] = 0;
        file_in(token, folder, L"launcher");
        if (DeleteFileW(token)) remove_status_folder(folder);
    } while (FindNextFileW(h, &found));
    FindClose(h);
}

/* Creates the file `launcher` in the folder and holds it open until the
   launcher ends: it marks the folder as in use (see above), and the shell
   finds the launcher's Linux process by it, for the program to watch (one
   byte is read through the handle, so that the launcher's process holds
   the file itself, not only Wine's server). */
static HANDLE hold_launcher_file(const WCHAR* folder)
{
    static const char text[] = "scrivelle.exe\n";
    WCHAR path[PATH_ROOM];
    file_in(path, folder, L"launcher");
    HANDLE h = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return h;
    DWORD done = 0;
    char byte;
    WriteFile(h, text, sizeof text - 1, &done, NULL);
    SetFilePointer(h, 0, NULL, FILE_BEGIN);
    ReadFile(h, &byte, 1, &done, NULL);
    return h;
}

/* A fresh, empty folder in the Windows temp folder, created here and now. */
static BOOL make_status_folder(WCHAR* out, DWORD* error)
{
    WCHAR temp[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH) {
        *error = GetLastError();
        return FALSE;
    }
    remove_stale_folders(temp);
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        _snwprintf(out, PATH_ROOM, L"%lsscrivelle-%lx-%lx-%u", temp, GetCurrentProcessId(), GetTickCount(), attempt);
        out[PATH_ROOM - 1] = 0;
        if (CreateDirectoryW(out, NULL)) return TRUE;
        *error = GetLastError();
        if (*error != ERROR_ALREADY_EXISTS) return FALSE;
    }
    return FALSE;
}

static BOOL read_status(const WCHAR* folder, run_result* result)
{
    char text[32];
    if (!read_folder_file(folder, L"status", text, sizeof text)) return FALSE;
    if (strncmp(text, "missing", 7) == 0) result->outcome = RUN_MISSING;
    else if (strncmp(text, "not-executable", 14) == 0) result->outcome = RUN_NOT_EXECUTABLE;
    else {
        result->outcome = RUN_ENDED;
        result->status = (DWORD)strtoul(text, NULL, 10);
    }
    return TRUE;
}

static BOOL start_shell(const WCHAR* folder, DWORD* error)
{
    WCHAR* shell = windows_path_of("/bin/sh");
    if (!shell) {
        *error = ERROR_FILE_NOT_FOUND;
        return FALSE;
    }
    WCHAR command[] = L"sh run.sh";
    STARTUPINFOW si;
    PROCESS_INFORMATION pi;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    BOOL ok = CreateProcessW(shell, command, NULL, NULL, FALSE, 0, NULL, folder, &si, &pi);
    *error = ok ? 0 : GetLastError();
    free(shell);
    if (ok) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    return ok;
}

/* How long the shell may take to write its process id before the launcher
   gives up on it. */
#define SHELL_START_MS 60000

static run_result wait_for_shell(const WCHAR* folder)
{
    run_result result = {RUN_VANISHED, 1, 0};
    char self[1024];
    const BOOL proc_readable = read_process_stat("self", self, sizeof self);
    shell_process shell = {FALSE, "", 0};
    BOOL started = FALSE;
    const DWORD since = GetTickCount();
    HANDLE change = FindFirstChangeNotificationW(folder, FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    for (;;) {
        if (read_status(folder, &result)) break;
        if (!started) {
            started = learn_shell(folder, &shell);
            if (!started && GetTickCount() - since > SHELL_START_MS) {
                result.outcome = RUN_SHELL_SILENT;
                break;
            }
        } else if (proc_readable && (!shell.known || !shell_alive(&shell))) {
            if (!read_status(folder, &result)) result.outcome = RUN_VANISHED;
            break;
        }
        if (change != INVALID_HANDLE_VALUE) {
            WaitForSingleObject(change, 250);
            FindNextChangeNotification(change);
        } else {
            Sleep(100);
        }
    }
    if (change != INVALID_HANDLE_VALUE) FindCloseChangeNotification(change);
    return result;
}

run_result run_native(const char* program, const char* script, const char* windows_script, int show,
                      const char* folder)
{
    run_result result = {RUN_NO_FOLDER, 1, 0};
    WCHAR status_folder[PATH_ROOM];
    if (!make_status_folder(status_folder, &result.error)) return result;
    HANDLE held = hold_launcher_file(status_folder);
    char show_text[16];
    snprintf(show_text, sizeof show_text, "%d", show);
    if (!write_file(status_folder, L"run.sh", run_script) || !write_file(status_folder, L"program", program) ||
        (script && !write_file(status_folder, L"script", script)) ||
        (script && windows_script && !write_file(status_folder, L"windows-script", windows_script)) ||
        (show >= 0 && !write_file(status_folder, L"show", show_text)) ||
        (folder && !write_file(status_folder, L"folder", folder))) {
        result.error = GetLastError();
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        remove_status_folder(status_folder);
        return result;
    }
    if (!start_shell(status_folder, &result.error)) {
        result.outcome = RUN_NO_SHELL;
    } else {
        result = wait_for_shell(status_folder);
    }
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    remove_status_folder(status_folder);
    return result;
}
