/*
 * Reads and writes whole files through handles that are closed before the functions return.
 */
#include "small_files.h"

#include <string.h>

BOOL read_small_file(const WCHAR* path, char* out, DWORD room)
{
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    /* One byte of room is kept for the terminator. A read that fails or gives nothing ends the
       loop, and the bytes read so far are kept. */
    DWORD total = 0, got = 0;
    while (total + 1 < room && ReadFile(h, out + total, room - 1 - total, &got, NULL) && got > 0) total += got;
    CloseHandle(h);
    out[total] = 0;
    return TRUE;
}

BOOL write_new_file(const WCHAR* path, const char* bytes)
{
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    DWORD size = (DWORD)strlen(bytes), written = 0;
    /* A short write counts as a failure too. */
    BOOL ok = WriteFile(h, bytes, size, &written, NULL) && written == size;
    CloseHandle(h);
    return ok;
}
