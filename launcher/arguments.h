/* The launcher's command line, read as wide characters and split the way
   the editor splits its own: runs of characters 1 to 32 separate arguments,
   double quotes group and are dropped wherever they stand, a quote that is
   never closed runs to the end, two quotes in a row where an argument would
   begin are skipped, and there is no escape character (a backslash is an
   ordinary character of a path). */
#ifndef SCRIVELLE_LAUNCHER_ARGUMENTS_H
#define SCRIVELLE_LAUNCHER_ARGUMENTS_H

#include <wchar.h>

/* Argument 1, the script path (argument 0 is the launcher's own path);
   NULL when there is none or it is empty. Free with free(). */
wchar_t* script_argument(const wchar_t* command_line);

#endif
