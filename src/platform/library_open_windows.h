// Put ahead of the endgame-table library's own C source in the Windows build (the compiler's
// -include; CMakeLists.txt): the library's one file open, CreateFile, becomes
// my_library_file_open (files_windows.cpp), which refuses the files outside the set that
// my_library_files_only (files.h) keeps it to. The library's source is not changed.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif
HANDLE my_library_file_open(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                            DWORD flags, HANDLE model);
#ifdef __cplusplus
}
#endif

#undef CreateFile
#define CreateFile my_library_file_open
