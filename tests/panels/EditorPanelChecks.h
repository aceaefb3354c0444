#pragma once

#include "controls/CBaseControl.h"
#include "core/CXPRect.h"

#include <algorithm>
#include <cstdint>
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

// Whether a page's control list holds the control.
inline bool bIn(const std::vector<CBaseControl*>* pcList, const CBaseControl* pcControl)
{
    return std::find(pcList->begin(), pcList->end(), pcControl) != pcList->end();
}

// An image of the shared set at the size a test's layout values assume.
struct NamedImageSize
{
    const char* pchName;
    uint32_t ulWidth;
    uint32_t ulHeight;
};

// Adds the images before the first panel loads them; true, so that a fixture can do it as a member initialiser.
template <typename TServices> bool bAddNamedImages(TServices& cServices, const std::vector<NamedImageSize>& vecImages)
{
    for (const NamedImageSize& cImage : vecImages)
        cServices.cGraphics().pcAddNamedImage(cImage.pchName, cImage.ulWidth, cImage.ulHeight);
    return true;
}

// Adds the pictures the program ships, at their own sizes, where a test checks a layout against them; true when
// every one was found.
template <typename TServices> bool bAddShippedImages(TServices& cServices, const std::vector<const char*>& vecNames)
{
    bool bAll = true;
    for (const char* pchName : vecNames)
        bAll = cServices.cGraphics().pcAddShippedImage(pchName) != nullptr && bAll;
    return bAll;
}

inline bool bHas(const std::vector<std::string>& vecTexts, const std::string& strText)
{
    return std::find(vecTexts.begin(), vecTexts.end(), strText) != vecTexts.end();
}

// What a page's background paints with a channel selected, and what it leaves out.
struct PaintCase
{
    uint32_t ulPage;
    uint32_t ulChannel;
    std::vector<std::string> vecTexts;
    std::vector<std::string> vecAbsent;
};

inline void vExpectPainted(const std::vector<std::string>& vecTexts, const PaintCase& cCase)
{
    for (const std::string& strText : cCase.vecTexts)
        EXPECT_TRUE(bHas(vecTexts, strText)) << strText;
    for (const std::string& strText : cCase.vecAbsent)
        EXPECT_FALSE(bHas(vecTexts, strText)) << strText;
}
