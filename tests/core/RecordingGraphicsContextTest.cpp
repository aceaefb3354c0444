/*
 * Checks that the recording context logs each drawing call with the state that applied when it was
 * made, and that bitmaps created from it write to the same log under a target number of their own.
 * Later changes or restores of state must not alter calls already logged.
 */
#include "support/CRecordingGraphicsContext.h"

#include "support/CScriptedGraphics.h"

#include <gtest/gtest.h>

TEST(CRecordingGraphicsContext, EachCallCarriesTheStateInForce)
{
    CRecordingGraphicsContext cContext;
    cContext.vSetFillColour(CDrawColour{1, 0, 0, 1});
    cContext.vSaveState();
    cContext.vSetFillColour(CDrawColour{0, 0, 1, 1});
    cContext.vSetLineWidth(3);
    cContext.vFillRect(CDrawRect{1, 2, 3, 4});
    cContext.vRestoreState();
    cContext.vFillRect(CDrawRect{5, 6, 7, 8});
    const std::vector<CRecordedCall> vecFills = cContext.vecCallsNamed("fillRect");
    ASSERT_EQ(vecFills.size(), 2u);
    EXPECT_EQ(vecFills[0].cState.cFillColour, (CDrawColour{0, 0, 1, 1}));
    EXPECT_EQ(vecFills[0].cState.dLineWidth, 3.0);
    EXPECT_EQ(vecFills[0].ulSavedCount, 1u);
    // The restore must bring back the colour set before the save, and the line width from 3 to its
    // initial 1.
    EXPECT_EQ(vecFills[1].cState.cFillColour, (CDrawColour{1, 0, 0, 1}));
    EXPECT_EQ(vecFills[1].cState.dLineWidth, 1.0);
    EXPECT_EQ(cContext.ulSavedCount(), 0u);
}

TEST(CRecordingGraphicsContext, BitmapsLogUnderTheirOwnNumberAndOutliveTheirMaker)
{
    // Declared outside the block so that it survives the context that created it.
    std::unique_ptr<COffscreenBitmap> pcBitmap;
    {
        CRecordingGraphicsContext cContext;
        pcBitmap = cContext.pcCreateBitmap(40, 30);
        pcBitmap->cGetContext().vDrawText(CDrawRect{0, 0, 40, 10}, "Oxygen", 10, "20Hz", 0x22, CDrawColour{});
        const CImageHandle pcImage = pcBitmap->pcCreateImage();
        cContext.vDrawImage(*pcImage, CDrawRect{5, 5, 40, 30}, 1.0);
        EXPECT_EQ(cContext.vecDescribe(),
                  (std::vector<std::string>{"createBitmap 40 30", "drawImage 5 5 40 30 1 \"bitmap 1\""}));
        // Target 1 is the bitmap; without a number the query covers the context itself, which drew
        // no text.
        EXPECT_EQ(cContext.vecTexts(1), (std::vector<std::string>{"20Hz"}));
        EXPECT_TRUE(cContext.vecTexts().empty());
        ASSERT_NE(cContext.pcFindText("20Hz"), nullptr);
        EXPECT_EQ(cContext.pcFindText("20Hz")->ulTarget, 1u);
        EXPECT_EQ(pcImage->ulGetWidth(), 40u);
    }
    // The log must still be usable here although the context is gone.
    pcBitmap->cGetContext().vFillRect(CDrawRect{});
}
