/* The end of the Windows session as Windows brings it to a program, for
   the tests: WM_QUERYENDSESSION to the top-level window whose title is
   TITLE, then WM_ENDSESSION with the answer (TRUE when it agreed), and then,
   as Windows does once WM_ENDSESSION has returned, the program's process is
   ended at once: what it did not write by then is lost.

     session_end.exe TITLE REPORT_FILE [keep]

   `keep` leaves the process running after WM_ENDSESSION, to end in its own
   time. REPORT_FILE gets "agreed" or "refused", the window's answer to
   WM_QUERYENDSESSION, or "no answer" when it went without one. Ends with 0,
   or 100 when no such window is there. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

static void report(const WCHAR* path, const char* text)
{
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD written = 0;
    if (h == INVALID_HANDLE_VALUE) ExitProcess(101);
    WriteFile(h, text, (DWORD)strlen(text), &written, NULL);
    CloseHandle(h);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR unused, int show)
{
    (void)instance, (void)previous, (void)unused, (void)show;
    int argc = 0;
    WCHAR** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 102;
    const int keep = argc > 3 && wcscmp(argv[3], L"keep") == 0;
    HWND window = FindWindowW(NULL, argv[1]);
    if (!window) return 100;
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process_id);

    /* Windows waits some seconds for an answer before it offers to end the
       program anyway. */
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 60000, &answer)) {
        report(argv[2], "no answer");
        return 0;
    }
    const BOOL agreed = answer != 0;
    /* A window that closed while it answered has no WM_ENDSESSION to get. */
    DWORD_PTR ignored = 0;
    if (IsWindow(window)) SendMessageTimeoutW(window, WM_ENDSESSION, agreed, 0, SMTO_NORMAL, 60000, &ignored);
    if (agreed && !keep && process) TerminateProcess(process, 0xC000013A); /* as the system ends it */
    report(argv[2], agreed ? "agreed" : "refused");
    return 0;
}
