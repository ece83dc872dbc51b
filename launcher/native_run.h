/* Starting the Linux program from Wine and waiting until it has ended.

   Wine gives a Windows program no handle it can wait on for a Linux
   process, so the program is started through /bin/sh in a fresh folder of
   its own: the shell writes its process id to ./pid, runs the program and
   then writes the program's exit status to ./status (each by a rename, so a
   file is either whole or absent). The launcher watches that folder, and
   the shell's process in /proc, so that a shell that was killed before it
   could write the status ends the wait too.

   The launcher holds the folder's file ./launcher open while it runs. By
   that the shell finds the launcher's Linux process and hands it to the
   program (SCRIVELLE_LAUNCHER_PROCESS, "ID START"), which then learns at
   once when the launcher is gone; by that, too, a later launch tells the
   folder of a killed launcher (its file can be deleted) and removes it.
   Beside it the shell hands over the script's Windows path
   (SCRIVELLE_LAUNCHER_SCRIPT, UTF-8), by which the program's messages name
   the script, and how the host asked the launcher's window to be shown
   (SCRIVELLE_LAUNCHER_SHOW, the show command's number, such as 3 for
   SW_SHOWMAXIMIZED), by which the program opens its window. */
#ifndef SCRIVELLE_LAUNCHER_NATIVE_RUN_H
#define SCRIVELLE_LAUNCHER_NATIVE_RUN_H

#include <windows.h>

typedef enum {
    RUN_ENDED,          /* the program ran and ended with `status` */
    RUN_MISSING,        /* no file at the program's path */
    RUN_NOT_EXECUTABLE, /* a file, but one that may not be run */
    RUN_VANISHED,       /* the shell went away without a status */
    RUN_NO_FOLDER,      /* no folder for the status could be made */
    RUN_NO_SHELL,       /* /bin/sh could not be started (`error`) */
    RUN_SHELL_SILENT    /* /bin/sh started but never ran its script */
} run_outcome;

typedef struct {
    run_outcome outcome;
    DWORD status; /* RUN_ENDED: the program's exit status, 128 + signal when killed */
    DWORD error;  /* RUN_NO_FOLDER, RUN_NO_SHELL: the system's error code */
} run_result;

/* Runs `program` (a Unix path) with `script` as its argument 1, or with no
   argument when `script` is NULL, in the Unix folder `folder` (NULL: /),
   and waits until it has ended. Every path is given as Unix bytes but
   `windows_script`, the script's full Windows path in UTF-8 (NULL: none).
   `show` is the show command the host asked for (-1: none). */
run_result run_native(const char* program, const char* script, const char* windows_script, int show,
                      const char* folder);

#endif
