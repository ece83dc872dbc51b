#include "program_path.h"

#include "wine_paths.h"

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#define MODULE_ROOM 32768

static char* join(const char* folder, const char* name)
{
    size_t a = strlen(folder), b = strlen(name);
    char* out = malloc(a + b + 2);
    if (!out) return NULL;
    memcpy(out, folder, a);
    out[a] = '/';
    memcpy(out + a + 1, name, b + 1);
    return out;
}

/* The first line of the file, without its line break; NULL when unreadable
   or empty. */
static char* first_line(const WCHAR* path)
{
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return NULL;
    char buffer[4096];
    DWORD got = 0;
    BOOL ok = ReadFile(h, buffer, sizeof buffer - 1, &got, NULL);
    CloseHandle(h);
    if (!ok) return NULL;
    buffer[got] = 0;
    buffer[strcspn(buffer, "\r\n")] = 0;
    return buffer[0] ? _strdup(buffer) : NULL;
}

char* native_program_path(char** looked_at)
{
    if (looked_at) *looked_at = NULL;
    WCHAR* module = malloc(sizeof(WCHAR) * MODULE_ROOM);
    if (!module) return NULL;
    DWORD n = GetModuleFileNameW(NULL, module, MODULE_ROOM - 32);
    WCHAR* slash = n ? wcsrchr(module, L'\\') : NULL;
    if (!slash) {
        free(module);
        return NULL;
    }
    slash[1] = 0;
    const size_t folder_length = wcslen(module);

    char* program = NULL;
    wcscpy(module + folder_length, L"scrivelle");
    const DWORD attributes = GetFileAttributesW(module);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        program = unix_path_of(module);
    } else {
        if (looked_at) *looked_at = unix_path_of(module);
        wcscpy(module + folder_length, L"scrivelle.native");
        char* written = first_line(module);
        if (written && written[0] == '/') {
            program = written;
            written = NULL;
        } else if (written) {
            module[folder_length] = 0;
            char* folder = unix_path_of(module);
            if (folder) program = join(folder, written);
            free(folder);
        }
        free(written);
        if (program && looked_at) {
            free(*looked_at);
            *looked_at = NULL;
        }
    }
    free(module);
    return program;
}
