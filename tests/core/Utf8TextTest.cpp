/*
 * Checks that copying text into a fixed-size field ends it with a zero and never leaves half a
 * UTF-8 character.
 */
#include "core/Utf8Text.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(Utf8Text, FieldsAreCutBeforeACharacterThatDoesNotFitWhole)
{
    struct Case
    {
        std::string strText;
        size_t ulField;
        std::string strKept;
    };
    // A field of 12 holds 11 bytes and the zero. Three euro signs take 9 bytes and a fourth would
    // need 12, so it is dropped whole.
    const std::vector<Case> cCases = {
        {"Output 1", 12, "Output 1"},
        {"Left Monitors", 12, "Left Monito"},
        // "é" takes two bytes; the eleventh byte would split it.
        {"Caf\xC3\xA9 Stage Left", 12, "Caf\xC3\xA9 Stage"},
        {"Stage  Caf\xC3\xA9", 12, "Stage  Caf"},
        {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 12, "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"},
    };
    for (const Case& cCase : cCases)
    {
        char achField[16];
        // Filling with 'x' makes a missing terminator visible.
        std::memset(achField, 'x', sizeof(achField));
        vCopyTextField(achField, cCase.ulField, cCase.strText);
        EXPECT_EQ(std::string(achField), cCase.strKept) << cCase.strText;
        EXPECT_EQ(achField[cCase.ulField - 1], '\0');
    }
}
