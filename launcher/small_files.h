/* Small files the launcher reads and writes whole: the paths and statuses
   it exchanges with the shell, the program's path written at installation,
   and the process lines of /proc. */
#ifndef SCRIVELLE_LAUNCHER_SMALL_FILES_H
#define SCRIVELLE_LAUNCHER_SMALL_FILES_H

#include <windows.h>

/* Reads up to `room - 1` bytes of the file into `out`, NUL-terminated;
   FALSE when it cannot be opened. */
BOOL read_small_file(const WCHAR* path, char* out, DWORD room);

/* Creates the file, which must not exist yet, holding `bytes`. */
BOOL write_new_file(const WCHAR* path, const char* bytes);

#endif
