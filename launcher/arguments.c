#include "arguments.h"

#include <stdlib.h>

static int separates(wchar_t c) { return c >= 1 && c <= 32; }

/* The start of the next argument: past the separators and any pairs of
   quotes standing where an argument would begin. */
static const wchar_t* next_argument(const wchar_t* p)
{
    for (;;) {
        while (separates(*p)) ++p;
        if (p[0] == L'"' && p[1] == L'"') p += 2;
        else return p;
    }
}

/* Reads the argument at p into out (which may be NULL, to measure it) and
   returns where it ends; *length gets its length. */
static const wchar_t* read_argument(const wchar_t* p, wchar_t* out, size_t* length)
{
    size_t n = 0;
    while (*p && !separates(*p)) {
        if (*p == L'"') {
            ++p;
            while (*p && *p != L'"') {
                if (out) out[n] = *p;
                ++n, ++p;
            }
            if (*p) ++p;
        } else {
            if (out) out[n] = *p;
            ++n, ++p;
        }
    }
    *length = n;
    return p;
}

wchar_t* script_argument(const wchar_t* command_line)
{
    if (!command_line) return NULL;
    size_t length = 0;
    const wchar_t* p = read_argument(next_argument(command_line), NULL, &length);
    p = next_argument(p);
    if (!*p) return NULL;
    read_argument(p, NULL, &length);
    if (length == 0) return NULL;
    wchar_t* script = malloc(sizeof(wchar_t) * (length + 1));
    if (!script) return NULL;
    read_argument(p, script, &length);
    script[length] = 0;
    return script;
}
