#include "drawing/TextFitting.h"

#include "drawing/DrawingPrimitives.h"
#include "support/CRecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{
const CXPColour kcWhite{255, 255, 255, 255};

// A face simple enough to work out by hand: each character half the size wide, each line the size high; a line too
// wide for the box wraps between words when the flags allow it (each word must fit), else it shows cut. Centred
// lines sit around the box's middle, top-aligned ones stand a point above the box, bottom-aligned ones on its floor.
CTextGlyphs cHandMeasure(const CDrawRect& cBox, const std::string&, uint32_t ulSize, const std::string& strText,
                         int32_t lFlags)
{
    std::vector<std::string> vecWords;
    std::string strWord;
    size_t ulChars = 0;
    for (size_t i = 0; i <= strText.size(); ++i)
    {
        if (i == strText.size() || strText[i] == ' ')
        {
            vecWords.push_back(strWord);
            strWord.clear();
            continue;
        }
        strWord += strText[i];
        ulChars += (static_cast<unsigned char>(strText[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    const double dAdvance = ulSize / 2.0;
    const double dWhole = (ulChars + vecWords.size() - 1) * dAdvance;
    double dWidth = dWhole;
    double dLines = 1.0;
    bool bWhole = true;
    if (dWhole > cBox.dWidth)
    {
        if ((lFlags & TEXT_WORD_WRAP) == 0 || (lFlags & TEXT_SINGLE_LINE) != 0 || vecWords.size() < 2)
            bWhole = false;
        else
        {
            // Greedy lines of whole words.
            dWidth = 0.0;
            double dLine = -dAdvance;
            for (const std::string& strPiece : vecWords)
            {
                const double dPiece = strPiece.size() * dAdvance;
                if (dLine + dAdvance + dPiece > cBox.dWidth && dLine > 0.0)
                {
                    ++dLines;
                    dLine = dPiece;
                }
                else
                    dLine += dAdvance + dPiece;
                bWhole = bWhole && dPiece <= cBox.dWidth;
                dWidth = std::max(dWidth, dLine);
            }
        }
    }
    const double dHeight = dLines * ulSize;
    double dX = cBox.dX + (cBox.dWidth - dWidth) / 2.0;
    if ((lFlags & TEXT_LEFT) != 0)
        dX = cBox.dX + ulSize / 3;
    else if ((lFlags & TEXT_RIGHT) != 0)
        dX = cBox.dX + cBox.dWidth - dWidth;
    double dY = cBox.dY + cBox.dHeight / 2.0 - dHeight / 2.0;
    if ((lFlags & TEXT_TOP) != 0)
        dY = cBox.dY - 1.0;
    else if ((lFlags & TEXT_BOTTOM) != 0)
        dY = cBox.dY + cBox.dHeight - dHeight;
    return CTextGlyphs{CDrawRect{dX, dY, dWidth, dHeight}, bWhole};
}

// What vDrawText hands the context for the box, or "" when it draws nothing.
std::string strDrawn(const CXPRect& cBox, uint32_t ulSize, const std::string& strText, int32_t lFlags)
{
    CRecordingGraphicsContext cContext;
    cContext.vSetGlyphMeasure(cHandMeasure);
    vDrawText(cContext, cBox, "Oxygen", ulSize, strText, lFlags, kcWhite);
    const std::vector<CRecordedCall> vecTexts = cContext.vecCallsNamed("text");
    if (vecTexts.empty())
        return "";
    EXPECT_EQ(vecTexts.size(), 1u);
    return vecTexts[0].strDescribe() + " flags " + std::to_string(vecTexts[0].lFlags);
}
} // namespace

TEST(TextFitting, AWholeTextIsSetInsideItsBoxAsLargeAsItFitsAndLastShortened)
{
    struct CCase
    {
        const char* pchWhat;
        CXPRect cBox;
        uint32_t ulSize;
        const char* pchText;
        int32_t lFlags;
        std::string strDrawn;
    };
    const std::vector<CCase> vecCases{
        {"fits: as given", {0, 0, 100, 20}, 10, "Gain", 0x22, "text 0 0 100 20 10 \"Gain\" flags 34"},
        {"stands out of the top: moved down a whole point",
         {0, 0, 100, 20},
         10,
         "Gain",
         0x12,
         "text 0 1 100 20 10 \"Gain\" flags 18"},
        {"too wide: the largest size that fits",
         {0, 0, 40, 20},
         10,
         "Threshold",
         0x22,
         "text 0 0 40 20 8 \"Threshold\" flags 34"},
        {"wrapping inside a word: wrapped between words",
         {0, 0, 40, 30},
         10,
         "Bypass All EQ",
         0x24,
         "text 0 0 40 30 10 \"Bypass All EQ\" flags 292"},
        {"too wide at the smallest size, too low to wrap: the first words that fit and an ellipsis, on one line",
         {0, 0, 40, 10},
         12,
         "Output Channels",
         0x22,
         "text 0 0 40 10 6 \"Output\xE2\x80\xA6\" flags 162"},
        {"not even the first word and an ellipsis fit: the first word alone",
         {0, 0, 20, 10},
         12,
         "Output Channels",
         0x22,
         "text 0 0 20 10 6 \"Output\" flags 162"},
        {"too wide but high enough: wrapped between words at a smaller size",
         {0, 0, 40, 12},
         12,
         "Output Channels",
         0x22,
         "text 0 0 40 12 6 \"Output Channels\" flags 290"},
        {"no room for the first word: drawn whole all the same",
         {0, 0, 40, 3},
         10,
         "Gain",
         0x22,
         "text 0 0 40 3 6 \"Gain\" flags 162"},
        {"no text: as given", {0, 0, 40, 3}, 10, "", 0x22, "text 0 0 40 3 10 flags 34"},
    };
    for (const CCase& cCase : vecCases)
        EXPECT_EQ(strDrawn(cCase.cBox, cCase.ulSize, cCase.pchText, cCase.lFlags), cCase.strDrawn) << cCase.pchWhat;
    EXPECT_EQ(ulSmallestFittingSize(12), 6u);
    EXPECT_EQ(ulSmallestFittingSize(4), 4u);
}

TEST(TextFitting, ACaptionKeepsClearOfTheControlsItRunsInto)
{
    const CXPRect cThreshold{0, 120, 100, 130};
    // The field below takes the lower half of the caption's box: the box moves up by as much, keeping its height.
    {
        const CTextKeepOut cFields({CXPRect{20, 125, 80, 140}});
        EXPECT_EQ(strDrawn(cThreshold, 8, "Threshold", 0x22), "text 0 115 100 10 8 \"Threshold\" flags 34");
        // A control that holds the whole box is the ground the caption is drawn on; one that only touches it is
        // not in its way.
        const CTextKeepOut cGround({CXPRect{0, 100, 100, 140}, CXPRect{0, 130, 100, 150}});
        EXPECT_EQ(strDrawn(cThreshold, 8, "Threshold", 0x22), "text 0 120 100 10 8 \"Threshold\" flags 34");
    }
    // A tall heading whose glyphs stay clear of the control that its box reaches into stays where its box puts it.
    {
        const CTextKeepOut cCheckBox({CXPRect{0, 30, 100, 50}});
        EXPECT_EQ(strDrawn(CXPRect{0, 0, 100, 40}, 10, "Input", 0x12), "text 0 1 100 40 10 \"Input\" flags 18");
    }
    // With the scope gone nothing is kept out.
    EXPECT_EQ(strDrawn(cThreshold, 8, "Threshold", 0x22), "text 0 120 100 10 8 \"Threshold\" flags 34");
    // A control over most of the box: moved by half the box at most, then cut where the move ran into the control
    // above, and set smaller to fit what is left.
    const CTextKeepOut cTight({CXPRect{0, 123, 100, 140}, CXPRect{0, 100, 100, 116}});
    EXPECT_EQ(strDrawn(cThreshold, 8, "Gain", 0x22), "text 0 116 100 7 7 \"Gain\" flags 34");
}

TEST(TextFitting, ACaptionThatDoesNotFitItsBoxSpreadsIntoThePanelsFreeRoomBeforeItIsSetSmaller)
{
    const CXPRect kcPanel{0, 0, 200, 100};
    struct CCase
    {
        const char* pchWhat;
        std::vector<CXPRect> vecControls;
        std::optional<CXPRect> oOwner;
        std::optional<CXPRect> oDrawnBefore; // the box of a "Gain" drawn first under the same keep-out
        CXPRect cBox;
        uint32_t ulSize;
        const char* pchText;
        int32_t lFlags;
        std::string strDrawn;
    };
    const std::vector<CCase> vecCases{
        {"left-aligned: to the right, up to the next control",
         {CXPRect{150, 0, 200, 20}},
         std::nullopt,
         std::nullopt,
         {0, 0, 40, 20},
         10,
         "Threshold",
         0x21,
         "text 0 0 150 20 10 \"Threshold\" flags 33"},
        {"centred: both ways, moved back from the control that stops it",
         {CXPRect{45, 0, 100, 20}},
         std::nullopt,
         std::nullopt,
         {20, 0, 40, 20},
         10,
         "Threshold",
         0x22,
         "text 0 0 45 20 10 \"Threshold\" flags 34"},
        {"clear of a text drawn before, with a space between",
         {},
         std::nullopt,
         CXPRect{60, 0, 100, 20},
         {0, 0, 40, 20},
         10,
         "Threshold",
         0x21,
         "text 0 0 59 20 10 \"Threshold\" flags 33"},
        {"standing out of the panel: moved back into it",
         {},
         std::nullopt,
         std::nullopt,
         {180, 0, 220, 20},
         10,
         "Gain",
         0x21,
         "text 177 0 20 20 10 \"Gain\" flags 33"},
        {"a control's centred caption: beside the control, after it",
         {},
         CXPRect{10, 0, 25, 15},
         std::nullopt,
         {10, 0, 25, 15},
         8,
         "Force Flat",
         0xA2,
         "text 27 0 173 15 8 \"Force Flat\" flags 161"},
        {"a control's centred caption with no room after it: before it",
         {CXPRect{170, 0, 200, 15}},
         CXPRect{150, 0, 165, 15},
         std::nullopt,
         {150, 0, 165, 15},
         8,
         "Force Flat",
         0xA2,
         "text 0 0 146 15 8 \"Force Flat\" flags 164"},
        {"no room beside: set smaller in its box",
         {CXPRect{0, 0, 40, 20}, CXPRect{80, 0, 120, 20}},
         std::nullopt,
         std::nullopt,
         {40, 0, 80, 20},
         10,
         "Threshold",
         0x22,
         "text 40 0 40 20 8 \"Threshold\" flags 34"},
    };
    for (const CCase& cCase : vecCases)
    {
        CRecordingGraphicsContext cContext;
        cContext.vSetGlyphMeasure(cHandMeasure);
        const std::unique_ptr<CTextKeepOut> pcKeepOut =
            cCase.oOwner ? std::make_unique<CTextKeepOut>(cCase.vecControls, kcPanel, *cCase.oOwner)
                         : std::make_unique<CTextKeepOut>(cCase.vecControls, kcPanel);
        if (cCase.oDrawnBefore)
            vDrawText(cContext, *cCase.oDrawnBefore, "Oxygen", 10, "Gain", 0x21, kcWhite);
        vDrawText(cContext, cCase.cBox, "Oxygen", cCase.ulSize, cCase.pchText, cCase.lFlags, kcWhite);
        const CRecordedCall cText = cContext.vecCallsNamed("text").back();
        EXPECT_EQ(cText.strDescribe() + " flags " + std::to_string(cText.lFlags), cCase.strDrawn) << cCase.pchWhat;
    }
}

TEST(TextFitting, TheContextIsToldOfEveryTextShortenedOrWithoutRoom)
{
    CRecordingGraphicsContext cContext;
    cContext.vSetGlyphMeasure(cHandMeasure);
    vDrawText(cContext, CXPRect{0, 0, 100, 20}, "Oxygen", 10, "Gain", 0x22, kcWhite);
    vDrawText(cContext, CXPRect{0, 0, 40, 10}, "Oxygen", 12, "Output Channels", 0x22, kcWhite);
    vDrawText(cContext, CXPRect{0, 0, 40, 3}, "Oxygen", 10, "Gain", 0x22, kcWhite);
    EXPECT_EQ(cContext.vecDescribe(),
              (std::vector<std::string>{"text 0 0 100 20 10 \"Gain\"",
                                        "shortened 0 \"Output Channels\" \"Output\xE2\x80\xA6\"",
                                        "text 0 0 40 10 6 \"Output\xE2\x80\xA6\"", "shortened 1 \"Gain\" \"Gain\"",
                                        "text 0 0 40 3 6 \"Gain\""}));
}
