/* Paths across the border between Windows and Linux, converted the way Wine
   itself maps them (drive letters, the Z: drive, case-insensitive lookup,
   names outside ASCII). */
#ifndef SCRIVELLE_LAUNCHER_WINE_PATHS_H
#define SCRIVELLE_LAUNCHER_WINE_PATHS_H

#include <windows.h>

/* Finds Wine's conversions in kernel32; FALSE when this is not Wine. */
BOOL wine_paths_available(void);

/* The Unix path of a Windows path (relative ones against the current
   folder), as the bytes Linux uses; NULL when Wine has no Unix path for it
   (a drive or folder that does not exist). Free with free(). */
char* unix_path_of(const WCHAR* windows_path);

/* The Windows path under which this program reaches a Unix path; NULL on
   failure. Free with free(). */
WCHAR* windows_path_of(const char* unix_path);

/* Unix bytes as text for a message box. Free with free(). */
WCHAR* unix_path_text(const char* unix_path);

#endif
