#pragma once

#include "core/CXPString.h"
#include "drawing/CXPColour.h"

#include <cstdint>

// A font descriptor: colour, face name, style word (always 0) and point size times 100.
struct CXPFont
{
    CXPColour cColour{255, 0, 0, 0};
    CXPString strName = "Oxygen";
    int32_t lStyle = 0;
    int32_t lSize = 1000;

    CXPFont() = default;
    // A null name is taken as empty. The size is fPoints x 100 truncated toward zero (saturating).
    CXPFont(const char* pchName, const CXPColour& cFontColour, float fPoints);

    void vSet(const char* pchName, const CXPColour& cFontColour, float fPoints);
    void vSetName(const CXPString& strFontName, const CXPColour& cFontColour, float fPoints);
};
