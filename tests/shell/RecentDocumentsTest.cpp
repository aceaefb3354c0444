/*
 * Checks the order, the limit and the handling of repeated and empty paths in the list of recent
 * documents.
 */
#include "shell/RecentDocuments.h"

#include <gtest/gtest.h>
#include <string>

TEST(RecentDocuments, TheLastOpenedComesFirstOnceAndTheOldestFallOffBeyondTen)
{
    RecentDocuments::vClear();
    EXPECT_TRUE(RecentDocuments::cGetDocuments().empty());
    // Twelve paths leave 11 down to 2. Noting 5 again moves it to the front, giving 5, 11, 10 and
    // so on to 2.
    for (int i = 0; i < 12; ++i)
        RecentDocuments::vNoteDocument(L"/shows/" + std::to_wstring(i) + L".qov");
    RecentDocuments::vNoteDocument(L"/shows/5.qov");
    RecentDocuments::vNoteDocument(L"");
    const std::vector<std::wstring> cDocuments = RecentDocuments::cGetDocuments();
    ASSERT_EQ(cDocuments.size(), RecentDocuments::MAX_DOCUMENTS);
    EXPECT_EQ(cDocuments[0], L"/shows/5.qov");
    EXPECT_EQ(cDocuments[1], L"/shows/11.qov");
    EXPECT_EQ(cDocuments[9], L"/shows/2.qov");
    RecentDocuments::vClear();
    EXPECT_TRUE(RecentDocuments::cGetDocuments().empty());
}
