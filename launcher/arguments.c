#include "arguments.h"

#include <shellapi.h>
#include <stdlib.h>
#include <wchar.h>

WCHAR* script_argument(const WCHAR* command_line)
{
    int count = 0;
    WCHAR** args = CommandLineToArgvW(command_line, &count);
    if (!args) return NULL;
    WCHAR* script = NULL;
    for (int i = 1; i < count && !script; ++i) {
        if (args[i][0]) script = _wcsdup(args[i]);
    }
    LocalFree(args);
    return script;
}
