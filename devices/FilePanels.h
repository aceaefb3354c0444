#pragma once

#include <functional>
#include <string>

// The save panel for one file type, its name field "Untitled." and the type; empty when the user cancels.
std::wstring strRunSavePanelFor(const char* pchType);
// That save panel, then the file written to the chosen path by fnWrite, which answers whether it was. False when
// the user cancels or the write fails; a failed write is told to the user.
bool bSaveThroughPanel(const char* pchType, const std::function<bool(const std::wstring&)>& fnWrite);

// Whether a path the open panel chose ends with the text (a file type with its dot).
bool bPathEndsWith(const std::wstring& strPath, const std::wstring& strEnd);
