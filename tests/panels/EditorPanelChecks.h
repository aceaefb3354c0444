#pragma once

#include "controls/CBaseControl.h"
#include "core/CXPRect.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Checks the family editors' tests share: where a control stands, and whether the background painted a text.
struct PlacedControl
{
    const char* pchName;
    CBaseControl* pcControl;
    CXPRect cRect;
};

inline void vExpectPlaced(const std::vector<PlacedControl>& vecCases)
{
    for (const PlacedControl& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        EXPECT_EQ(cCase.pcControl->m_cRect, cCase.cRect);
    }
}

inline bool bHas(const std::vector<std::string>& vecTexts, const std::string& strText)
{
    return std::find(vecTexts.begin(), vecTexts.end(), strText) != vecTexts.end();
}
