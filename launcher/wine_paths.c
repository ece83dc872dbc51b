/*
 * Converts paths with two functions that Wine exports from kernel32, looked up at run time.
 * wine_paths_available must have returned TRUE before a path is converted, because the converters
 * call the stored pointers without testing them.
 */
#include "wine_paths.h"

#include <stdlib.h>
#include <string.h>

/* Wine's own code page for Unix names (the user's locale). */
#define WINE_CP_UNIXCP 65010

typedef char*(CDECL* to_unix_fn)(LPCWSTR);
typedef WCHAR*(CDECL* to_windows_fn)(LPCSTR);

static to_unix_fn to_unix;
static to_windows_fn to_windows;

BOOL wine_paths_available(void)
{
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    if (!kernel32) return FALSE;
    /* The cast through a plain function pointer avoids a compiler warning about incompatible
       function types. */
    to_unix = (to_unix_fn)(void (*)(void))GetProcAddress(kernel32, "wine_get_unix_file_name");
    to_windows = (to_windows_fn)(void (*)(void))GetProcAddress(kernel32, "wine_get_dos_file_name");
    return to_unix && to_windows;
}

/* Wine hands out its results on the process heap; ours go with free(). */
char* unix_path_of(const WCHAR* windows_path)
{
    char* wine = to_unix(windows_path);
    if (!wine) return NULL;
    char* copy = _strdup(wine);
    HeapFree(GetProcessHeap(), 0, wine);
    return copy;
}

WCHAR* windows_path_of(const char* unix_path)
{
    WCHAR* wine = to_windows(unix_path);
    if (!wine) return NULL;
    WCHAR* copy = _wcsdup(wine);
    HeapFree(GetProcessHeap(), 0, wine);
    return copy;
}

WCHAR* unix_path_text(const char* unix_path)
{
    UINT page = WINE_CP_UNIXCP;
    /* The length -1 makes n count the terminator, so the text needs none added. A result of 0
       means the page was refused, and UTF-8 is tried next. */
    int n = MultiByteToWideChar(page, 0, unix_path, -1, NULL, 0);
    if (n <= 0) {
        page = CP_UTF8;
        n = MultiByteToWideChar(page, 0, unix_path, -1, NULL, 0);
    }
    if (n <= 0) return _wcsdup(L"?");
    WCHAR* text = malloc(sizeof(WCHAR) * (size_t)n);
    if (text) MultiByteToWideChar(page, 0, unix_path, -1, text, n);
    return text;
}
