// Put ahead of the endgame-table library's own C source in the Windows build (the compiler's
// -include; CMakeLists.txt): the library's one file open, CreateFile, becomes
// files_library_open (files_windows.cpp), which refuses the files outside the set that
// files_library_only (files.h) keeps it to. The library's source is not changed.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif
HANDLE files_library_open(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                          DWORD flags, HANDLE model);
#ifdef __cplusplus
}
#endif

#undef CreateFile
#define CreateFile files_library_open
