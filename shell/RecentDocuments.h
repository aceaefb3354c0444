#pragma once

#include <string>
#include <vector>

// The documents opened last, most recent first, kept in the user's settings across runs.
class RecentDocuments
{
public:
    static constexpr size_t MAX_DOCUMENTS = 10;

    static std::vector<std::wstring> cGetDocuments();
    // Puts the path first, dropping an earlier entry of it and the oldest beyond MAX_DOCUMENTS.
    static void vNoteDocument(const std::wstring& strPath);
    static void vForgetDocument(const std::wstring& strPath);
    static void vClear();
};
