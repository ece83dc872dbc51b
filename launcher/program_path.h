/* Where the Linux program is: beside the launcher, or where the file
   scrivelle.native beside the launcher says (one line, a Unix path, absolute
   or relative to the launcher's folder; an installation writes it). */
#ifndef SCRIVELLE_LAUNCHER_PROGRAM_PATH_H
#define SCRIVELLE_LAUNCHER_PROGRAM_PATH_H

/* The Unix path of the program to start, or NULL when there is none; then
   `looked_at` gets the Unix path looked at beside the launcher (or NULL),
   for the message. Free both with free(). */
char* native_program_path(char** looked_at);

#endif
