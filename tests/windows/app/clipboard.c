/* Another Windows program at the clipboard, for the tests: it reads what the
   editor put there, or puts a block there as the editor's own kind of
   program does, through the private format "SynEdit Control Block Type"
   (one byte for the selection mode: 0 normal, 1 line, 2 column; then the
   text; then a NUL) beside plain text.

     clipboard.exe get REPORT_FOLDER
       writes REPORT_FOLDER\block (the private format's bytes, when there)
       and REPORT_FOLDER\text (the plain text, CF_UNICODETEXT, as UTF-8),
       REPORT_FOLDER\formats (the numbers and names of every format there,
       one a line), then REPORT_FOLDER\done
     clipboard.exe put MODE TEXT_FILE
       puts MODE (0, 1 or 2) and the bytes of TEXT_FILE in the private
       format, and the same bytes as plain text (CF_TEXT)
     clipboard.exe put-text TEXT_FILE
       puts the UTF-8 text of TEXT_FILE as plain text alone (CF_UNICODETEXT),
       as any program copies a name

   Ends with 0, or 100 when the clipboard could not be opened. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static const WCHAR block_format[] = L"SynEdit Control Block Type";

static void write_file(const WCHAR* folder, const WCHAR* name, const void* bytes, DWORD size)
{
    WCHAR path[2048];
    _snwprintf(path, 2048, L"%ls\\%ls", folder, name);
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD written = 0;
    if (h == INVALID_HANDLE_VALUE) ExitProcess(101);
    WriteFile(h, bytes, size, &written, NULL);
    CloseHandle(h);
}

static int open_clipboard(void)
{
    for (int i = 0; i < 50; ++i) {
        if (OpenClipboard(NULL)) return 1;
        Sleep(100);
    }
    return 0;
}

static int get(const WCHAR* folder)
{
    const UINT format = RegisterClipboardFormatW(block_format);
    if (!open_clipboard()) return 100;
    static char formats[1 << 16];
    size_t used = 0;
    for (UINT f = EnumClipboardFormats(0); f && used < sizeof formats - 512; f = EnumClipboardFormats(f)) {
        WCHAR name[256] = L"";
        GetClipboardFormatNameW(f, name, 256);
        char utf8[512] = "";
        WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, NULL, NULL);
        used += (size_t)_snprintf(formats + used, sizeof formats - used, "%u %s\n", f, utf8);
    }
    write_file(folder, L"formats", formats, (DWORD)used);
    HANDLE block = format ? GetClipboardData(format) : NULL;
    if (block) {
        const void* bytes = GlobalLock(block);
        write_file(folder, L"block", bytes, (DWORD)GlobalSize(block));
        GlobalUnlock(block);
    }
    HANDLE text = GetClipboardData(CF_UNICODETEXT);
    if (text) {
        const WCHAR* wide = GlobalLock(text);
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, NULL, 0, NULL, NULL);
        char* utf8 = malloc((size_t)n);
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, n, NULL, NULL);
        write_file(folder, L"text", utf8, (DWORD)(n - 1));
        free(utf8);
        GlobalUnlock(text);
    }
    CloseClipboard();
    write_file(folder, L"done", "", 0);
    return 0;
}

static HGLOBAL global_copy(const char* bytes, size_t size)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!h) ExitProcess(103);
    memcpy(GlobalLock(h), bytes, size);
    GlobalUnlock(h);
    return h;
}

static int put(int mode, const WCHAR* text_file)
{
    HANDLE f = CreateFileW(text_file, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (f == INVALID_HANDLE_VALUE) return 104;
    static char text[1 << 16];
    DWORD size = 0;
    ReadFile(f, text, sizeof text - 1, &size, NULL);
    CloseHandle(f);
    text[size] = 0;
    static char block[(1 << 16) + 2];
    block[0] = (char)mode;
    memcpy(block + 1, text, size + 1);
    const UINT format = RegisterClipboardFormatW(block_format);
    if (!format || !open_clipboard()) return 100;
    EmptyClipboard();
    SetClipboardData(format, global_copy(block, size + 2));
    SetClipboardData(CF_TEXT, global_copy(text, size + 1));
    CloseClipboard();
    return 0;
}

static int put_text(const WCHAR* text_file)
{
    HANDLE f = CreateFileW(text_file, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (f == INVALID_HANDLE_VALUE) return 104;
    static char text[1 << 16];
    DWORD size = 0;
    ReadFile(f, text, sizeof text - 1, &size, NULL);
    CloseHandle(f);
    text[size] = 0;
    static WCHAR wide[1 << 16];
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 1 << 16);
    if (n <= 0 || !open_clipboard()) return 100;
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, global_copy((const char*)wide, (size_t)n * sizeof(WCHAR)));
    CloseClipboard();
    return 0;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR unused, int show)
{
    (void)instance, (void)previous, (void)unused, (void)show;
    int argc = 0;
    WCHAR** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv && argc == 3 && wcscmp(argv[1], L"get") == 0) return get(argv[2]);
    if (argv && argc == 4 && wcscmp(argv[1], L"put") == 0) return put(_wtoi(argv[2]), argv[3]);
    if (argv && argc == 3 && wcscmp(argv[1], L"put-text") == 0) return put_text(argv[2]);
    return 102;
}
