#include "platform/console.h"

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

void stdin_keep_line_ends() {
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) _setmode(_fileno(stdin), _O_BINARY);
}

// The standard-input handle and whether it is a console, decided once on the first call.
static HANDLE input_handle;
static int input_checked;
static int input_is_console;

// A console (a person typing) is told apart from a pipe (an interface driving the engine) by
// whether it has a console mode. The console's input buffer holds records of every kind; with
// window and mouse records switched off and the buffer flushed, more than one pending record
// means keys have been typed. A pipe reports its unread bytes; when the pipe cannot be asked
// (a broken pipe after the writer closed, or a handle that is no pipe at all), input counts as
// available so that the following read sees the end of input or the data.
int input_available() {
#ifndef _UCRT
    // msvcrt's FILE shows its buffer count. The UCRT's FILE is opaque; there stdin, being
    // unbuffered (stdio_setup), never holds characters the system has not been asked for.
    if (stdin->_cnt > 0) return 1;
#endif
    if (!input_checked) {
        input_checked = 1;
        input_handle = GetStdHandle(STD_INPUT_HANDLE);
        DWORD mode = 0;
        input_is_console = GetConsoleMode(input_handle, &mode) ? 1 : 0;
        if (input_is_console) {
            SetConsoleMode(input_handle, mode & ~(DWORD)(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
            FlushConsoleInputBuffer(input_handle);
        }
    }
    if (input_is_console) {
        DWORD events = 0;
        GetNumberOfConsoleInputEvents(input_handle, &events);
        return events > 1 ? 1 : 0;
    }
    DWORD bytes = 0;
    if (!PeekNamedPipe(input_handle, nullptr, 0, nullptr, &bytes, nullptr)) return 1;
    return bytes > 0 ? 1 : 0;
}

int console_stderr_is_terminal() { return _isatty(_fileno(stderr)) ? 1 : 0; }
