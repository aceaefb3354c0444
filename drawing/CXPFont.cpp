/*
 * Fills a font descriptor, with the constructor and vSet both ending in vSetName, which overwrites
 * all four fields.
 */
#include "drawing/CXPFont.h"

#include "core/NumericHelpers.h"

CXPFont::CXPFont(const char* pchName, const CXPColour& cFontColour, float fPoints)
{
    vSet(pchName, cFontColour, fPoints);
}

void CXPFont::vSet(const char* pchName, const CXPColour& cFontColour, float fPoints)
{
    vSetName(CXPString(pchName != nullptr ? pchName : ""), cFontColour, fPoints);
}

void CXPFont::vSetName(const CXPString& strFontName, const CXPColour& cFontColour, float fPoints)
{
    strName = strFontName;
    cColour = cFontColour;
    lStyle = 0;
    // Sizes are stored in hundredths of a point: 12.5 becomes 1250.
    lSize = lSaturatingTrunc<int32_t>(static_cast<double>(fPoints) * 100.0);
}
