/* Another Windows program that holds a file open without sharing it, for
   the tests: nobody else may read, write, rename or delete it meanwhile.

     hold.exe FILE REPORT_FOLDER

   Opens FILE for reading and writing with no sharing and writes
   REPORT_FOLDER\held; once REPORT_FOLDER\release appears it closes the file
   and writes REPORT_FOLDER\released. Ends with 0, or 100 when FILE could not
   be opened. */
#include <windows.h>

#include <wchar.h>

static void touch(const WCHAR* folder, const WCHAR* name)
{
    WCHAR path[2048];
    _snwprintf(path, 2048, L"%ls\\%ls", folder, name);
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) ExitProcess(101);
    CloseHandle(h);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR unused, int show)
{
    (void)instance, (void)previous, (void)unused, (void)show;
    int argc = 0;
    WCHAR** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 3) return 102;
    HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 100;
    touch(argv[2], L"held");
    WCHAR release[2048];
    _snwprintf(release, 2048, L"%ls\\release", argv[2]);
    while (GetFileAttributesW(release) == INVALID_FILE_ATTRIBUTES) Sleep(50);
    CloseHandle(file);
    touch(argv[2], L"released");
    return 0;
}
