/*
 * Finds the Linux program by looking first for a file in the launcher's own folder and then for a
 * written pointer to it. Both lookups start from the module's path cut after its last backslash,
 * so names are appended to the folder without a separator. The returned strings are allocated and
 * pass to the caller, while the paths built on the way are freed here.
 */
#include "program_path.h"

#include "small_files.h"
#include "wine_paths.h"

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#define MODULE_ROOM 32768

static char* join(const char* folder, const char* name)
{
    size_t a = strlen(folder), b = strlen(name);
    /* The two extra bytes are the slash and the terminator, which the second memcpy brings along
       with b + 1. */
    char* out = malloc(a + b + 2);
    if (!out) return NULL;
    memcpy(out, folder, a);
    out[a] = '/';
    memcpy(out + a + 1, name, b + 1);
    return out;
}

/* A Windows path: the launcher's folder (ending in a backslash) and a name. */
static WCHAR* in_folder(const WCHAR* folder, const WCHAR* name)
{
    size_t a = wcslen(folder), b = wcslen(name);
    WCHAR* out = malloc(sizeof(WCHAR) * (a + b + 1));
    if (!out) return NULL;
    wmemcpy(out, folder, a);
    wmemcpy(out + a, name, b + 1);
    return out;
}

static BOOL is_file(const WCHAR* path)
{
    /* A NULL path, which in_folder gives when memory runs out, counts as no file. */
    const DWORD attributes = path ? GetFileAttributesW(path) : INVALID_FILE_ATTRIBUTES;
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

/* The program that scrivelle.native in the launcher's folder names (its
   first line); NULL when there is no such file or it names nothing. */
static char* written_program(const WCHAR* folder)
{
    WCHAR* path = in_folder(folder, L"scrivelle.native");
    char line[4096];
    const BOOL read = path && read_small_file(path, line, sizeof line);
    free(path);
    if (!read) return NULL;
    line[strcspn(line, "\r\n")] = 0;
    if (!line[0]) return NULL;
    if (line[0] == '/') return _strdup(line);
    char* unix_folder = unix_path_of(folder);
    char* program = unix_folder ? join(unix_folder, line) : NULL;
    free(unix_folder);
    return program;
}

char* native_program_path(char** looked_at)
{
    *looked_at = NULL;
    WCHAR* folder = malloc(sizeof(WCHAR) * MODULE_ROOM);
    if (!folder) return NULL;
    const DWORD n = GetModuleFileNameW(NULL, folder, MODULE_ROOM);
    /* A path cut short makes GetModuleFileNameW return the full buffer size, so n must stay below
       it. */
    WCHAR* slash = n && n < MODULE_ROOM ? wcsrchr(folder, L'\\') : NULL;
    if (!slash) {
        free(folder);
        return NULL;
    }
    slash[1] = 0;

    WCHAR* beside = in_folder(folder, L"scrivelle");
    char* program = NULL;
    /* A file beside the launcher wins, and scrivelle.native is then not read. */
    if (is_file(beside)) program = unix_path_of(beside);
    else if (!(program = written_program(folder)) && beside) *looked_at = unix_path_of(beside);
    free(beside);
    free(folder);
    return program;
}
