#include "platform/process.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX  // the C++ headers may have set it already
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>

// The arguments quoted as the C runtime of the child splits them: in double quotes, with the
// backslashes before a quote doubled and the quote escaped.
static int append_argument(char *line, int size, int used, const char *argument) {
    if (used + 4 > size) return -1;
    if (used > 0) line[used++] = ' ';
    line[used++] = '"';
    for (const char *c = argument;; c++) {
        int backslashes = 0;
        while (*c == '\\') {
            c++;
            backslashes++;
        }
        const int repeat = *c == '\0' ? backslashes * 2 : *c == '"' ? backslashes * 2 + 1 : backslashes;
        if (used + repeat + 3 > size) return -1;
        for (int i = 0; i < repeat; i++) line[used++] = '\\';
        if (*c == '\0') break;
        line[used++] = *c;
    }
    line[used++] = '"';
    line[used] = '\0';
    return used;
}

int process_run_program(const char *const *argv, int timeout_ms) {
    static char line[32768];
    int used = 0;
    line[0] = '\0';
    for (int i = 0; argv[i] != nullptr; i++) {
        used = append_argument(line, (int)sizeof line, used, argv[i]);
        if (used < 0) return PROCESS_NOT_STARTED;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child = {};
    if (!CreateProcessA(argv[0], line, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &child))
        return PROCESS_NOT_STARTED;
    CloseHandle(child.hThread);
    int result = PROCESS_TIMED_OUT;
    if (WaitForSingleObject(child.hProcess, (DWORD)timeout_ms) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(child.hProcess, &code);
        // An exception that ended the child (0xC0000005 and the like) stands for a signal.
        result = code >= 0xC0000000u ? PROCESS_SIGNALLED + (int)(code & 0xFF) : (int)code;
    } else {
        TerminateProcess(child.hProcess, 1);
        WaitForSingleObject(child.hProcess, INFINITE);
    }
    CloseHandle(child.hProcess);
    return result;
}

int process_executable_path(char *out, int size) {
    const DWORD length = GetModuleFileNameA(nullptr, out, (DWORD)size);
    return length > 0 && (int)length < size;
}
