#pragma once

#include <windows.h>

#include <string>

// The program's text is UTF-8; Windows' W functions take UTF-16.
namespace platform::win32 {

std::wstring widen(const std::string& text);
std::string narrow(const std::wstring& text);
// The words for an error code: the C library's for the common file errors (as on other systems:
// "No such file or directory"), the system's own for the rest, without the closing full stop
// and line break.
std::string systemMessage(DWORD error);

}  // namespace platform::win32
