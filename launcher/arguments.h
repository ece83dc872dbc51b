/* The launcher's command line, read as wide characters and split by the
   Windows rules. */
#ifndef SCRIVELLE_LAUNCHER_ARGUMENTS_H
#define SCRIVELLE_LAUNCHER_ARGUMENTS_H

#include <windows.h>

/* Argument 1, the script path: the first argument after the program's own
   path that is not empty (an empty quoted argument does not count, as with
   the editor itself). NULL when there is none. Free with free(). */
WCHAR* script_argument(const WCHAR* command_line);

#endif
