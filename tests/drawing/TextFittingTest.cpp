/*
 * Checks how a text is made to fit: inside its box, clear of a panel's controls and of captions
 * drawn before it, smaller, wrapped, shortened or, for want of room, past its box. A recording
 * context is given a measure simple enough for hand arithmetic, and the tables compare the box,
 * size, text and flags that reach it. A CTextKeepOut acts by being alive, not by being passed
 * along, so it must be built before the texts it governs. Fits can be kept from one context to the
 * next, and the test of that depends on the order of its cases.
 */
#include "drawing/TextFitting.h"

#include "drawing/DrawingPrimitives.h"
#include "support/CRecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const CXPColour kcWhite{255, 255, 255, 255};

// A face simple enough to work out by hand: each character half the size wide, each line the size high, a line break
// starting a line. A line too wide for the box stays whole past it on one line, wraps between words when the flags
// allow it (a word wider than the box stands past it), else breaks inside a word. Centred lines sit around the box's
// middle, top-aligned ones stand a point above the box, bottom-aligned ones on its floor.
CTextGlyphs cHandMeasure(const CDrawRect& cBox, const std::string&, uint32_t ulSize, const std::string& strText,
                         int32_t lFlags)
{
    // Size 10 gives 5 points a character, so "Threshold" is 45 wide; size 6 gives 3 and 27. The
    // expected boxes and sizes below are worked out from this.
    const double dAdvance = ulSize / 2.0;
    double dWidth = 0.0;
    double dLines = 0.0;
    bool bWhole = true;
    std::istringstream cParagraphs(strText);
    // No text means no paragraph, so an empty string measures 0 by 0, while an empty paragraph
    // between two breaks still counts as a line.
    for (std::string strParagraph; std::getline(cParagraphs, strParagraph);)
    {
        std::vector<std::string> vecWords;
        std::string strWord;
        size_t ulChars = 0;
        // Runs one step past the last character, so that the end of the paragraph closes its last
        // word as a space would.
        for (size_t i = 0; i <= strParagraph.size(); ++i)
        {
            if (i == strParagraph.size() || strParagraph[i] == ' ')
            {
                vecWords.push_back(strWord);
                strWord.clear();
                continue;
            }
            strWord += strParagraph[i];
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: the three
            // bytes of the ellipsis are one character wide.
            ulChars += (static_cast<unsigned char>(strParagraph[i]) & 0xC0) != 0x80 ? 1 : 0;
        }
        // ulChars leaves out the spaces, of which there is one fewer than there are words: "Force
        // Flat" is 9 + 2 - 1 = 10 characters.
        const double dWhole = (ulChars + vecWords.size() - 1) * dAdvance;
        ++dLines;
        // A single line counts as whole however far it stands past the box. Only a text that is
        // too wide and carries neither flag gets bWhole false, the sign that a word would be
        // broken.
        if (dWhole <= cBox.dWidth || (lFlags & TEXT_SINGLE_LINE) != 0)
            dWidth = std::max(dWidth, dWhole);
        else if ((lFlags & TEXT_WORD_WRAP) == 0)
        {
            dWidth = std::max(dWidth, dWhole);
            bWhole = false;
        }
        else
        {
            // Greedy lines of whole words.
            double dLine = -dAdvance;
            // dLine starts a space below zero to cancel the space added before each word, so the
            // first word begins at 0.
            for (const std::string& strPiece : vecWords)
            {
                const double dPiece = strPiece.size() * dAdvance;
                // Without the test for dLine > 0 a first word wider than the box would leave an
                // empty line before it.
                if (dLine + dAdvance + dPiece > cBox.dWidth && dLine > 0.0)
                {
                    ++dLines;
                    dLine = dPiece;
                }
                else
                    dLine += dAdvance + dPiece;
                // Taken after each word, so a word that stands past the box widens the bounds.
                dWidth = std::max(dWidth, dLine);
            }
        }
    }
    const double dHeight = dLines * ulSize;
    double dX = cBox.dX + (cBox.dWidth - dWidth) / 2.0;
    // Left-aligned text is inset by a third of its size in whole points, 3 at size 10 and 2 at
    // size 6, so it needs that much more than its own width.
    if ((lFlags & TEXT_LEFT) != 0)
        dX = cBox.dX + ulSize / 3;
    else if ((lFlags & TEXT_RIGHT) != 0)
        dX = cBox.dX + cBox.dWidth - dWidth;
    double dY = cBox.dY + cBox.dHeight / 2.0 - dHeight / 2.0;
    // Top-aligned glyphs begin a point above the box, so a fit that keeps them inside must move
    // the box down by 1.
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
    // EXPECT rather than ASSERT: gtest's ASSERT returns without a value, which a function
    // returning a string cannot do.
    EXPECT_EQ(vecTexts.size(), 1u);
    // The flags are printed in decimal: 0x22 reads 34. In the tables 0x100 more, 290, tells that
    // the fit chose to wrap between words, and 0x80 more, 162, that it chose a single line.
    return vecTexts[0].strDescribe() + " flags " + std::to_string(vecTexts[0].lFlags);
}
// The panel's controls a text keeps clear of, the control whose own caption it is, the box of a "Gain" drawn first
// under the same keep-out, and what of the owner its caption lies wholly on or wholly off.
struct CKeepOutCase
{
    CXPRect cPanel;
    std::vector<CXPRect> vecControls;
    std::optional<CXPRect> oOwner;
    std::optional<CXPRect> oDrawnBefore;
    // Defaulted, so that the cases without a face can leave it out of their braces.
    std::optional<CXPRect> oFace = std::nullopt;
};

// The glyphs of the "Gain" drawn first.
CDrawRect cGainGlyphs(const CXPRect& cBox)
{
    // Must use the same size, text and flags as the "Gain" that vecDrawnUnder draws; the measure
    // ignores the face name. In a box that starts at 60 the glyphs run from 63 to 83.
    return cHandMeasure(cToDrawRect(cBox), "", 10, "Gain", 0x21).cBounds;
}

// The calls drawing the text under the keep-out makes, with the hand measure.
std::vector<CRecordedCall> vecDrawnUnder(const CKeepOutCase& cKeepOut, const CXPRect& cBox, uint32_t ulSize,
                                         const std::string& strText, int32_t lFlags)
{
    CRecordingGraphicsContext cContext;
    cContext.vSetGlyphMeasure(cHandMeasure);
    // Held by pointer, since the constructor depends on whether there is an owner. It stays alive
    // to the end of the function and so covers both texts drawn below.
    const std::unique_ptr<CTextKeepOut> pcKeepOut =
        cKeepOut.oOwner
            ? std::make_unique<CTextKeepOut>(cKeepOut.vecControls, cKeepOut.cPanel, *cKeepOut.oOwner, cKeepOut.oFace)
            : std::make_unique<CTextKeepOut>(cKeepOut.vecControls, cKeepOut.cPanel);
    // Drawn while the keep-out is alive, which is what makes it a neighbour for the text that
    // follows.
    if (cKeepOut.oDrawnBefore)
        vDrawText(cContext, *cKeepOut.oDrawnBefore, "Oxygen", 10, "Gain", 0x21, kcWhite);
    // Drops the first caption's calls, so that the caller sees only those of the text under test.
    cContext.vClear();
    vDrawText(cContext, cBox, "Oxygen", ulSize, strText, lFlags, kcWhite);
    return cContext.vecCalls();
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
    // Too wide: "Threshold" needs 45 at size 10, 40.5 at 9 and 36 at 8, the first that fits 40.
    // Shortened: at size 6 "Output Channels" takes 45, and two lines take 12 of a height of 10, so
    // it becomes "Output" and an ellipsis, 7 x 3 = 21. In the box 20 wide that is a point too
    // much, and "Output" alone takes 18. With a height of 12 the two lines fit and nothing is cut.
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
    // The floor is 6 for size 12, and for the size 10 of the table too; a size already below it
    // stays as it is.
    EXPECT_EQ(ulSmallestFittingSize(12), 6u);
    EXPECT_EQ(ulSmallestFittingSize(4), 4u);
}

TEST(TextFitting, ACaptionKeepsClearOfTheControlsItRunsInto)
{
    const CXPRect cThreshold{0, 120, 100, 130};
    // The field below takes the lower half of the caption's box: the box moves up by as much, keeping its height.
    {
        const CTextKeepOut cFields({CXPRect{20, 125, 80, 140}});
        // Moved up by 5 the box would end at 125, on the control's edge; it stops at 124, a point
        // short, hence the height of 9. The glyphs, 8 high, then lie from 115.5 to 123.5.
        EXPECT_EQ(strDrawn(cThreshold, 8, "Threshold", 0x22), "text 0 115 100 9 8 \"Threshold\" flags 34");
        // A control that holds the whole box is the ground the caption is drawn on; one that only touches it is
        // not in its way.
        const CTextKeepOut cGround({CXPRect{0, 100, 100, 140}, CXPRect{0, 130, 100, 150}});
        // cFields is still alive here, but the newest keep-out decides: the caption is no longer
        // moved off the field.
        EXPECT_EQ(strDrawn(cThreshold, 8, "Threshold", 0x22), "text 0 120 100 10 8 \"Threshold\" flags 34");
    }
    // A tall heading whose glyphs stay clear of the control that its box reaches into stays where its box puts it.
    {
        const CTextKeepOut cCheckBox({CXPRect{0, 30, 100, 50}});
        // The glyphs end at 10 and the control starts at 30, so the shift of 1 comes from the top
        // alignment alone.
        EXPECT_EQ(strDrawn(CXPRect{0, 0, 100, 40}, 10, "Input", 0x12), "text 0 1 100 40 10 \"Input\" flags 18");
    }
    // With the scope gone nothing is kept out.
    EXPECT_EQ(strDrawn(cThreshold, 8, "Threshold", 0x22), "text 0 120 100 10 8 \"Threshold\" flags 34");
    // A control over most of the box: moved by half the box at most, then cut where the move ran into the control
    // above, and set smaller to fit what is left.
    const CTextKeepOut cTight({CXPRect{0, 124, 100, 140}, CXPRect{0, 100, 100, 115}});
    // The control at 124 covers 6 of the box's 10 points, but the move stops at 5: 115 to 125. A
    // point is then kept from both controls, 116 to 123, and the height of 7 brings the size from
    // 8 to 7.
    EXPECT_EQ(strDrawn(cThreshold, 8, "Gain", 0x22), "text 0 116 100 7 7 \"Gain\" flags 34");
}

// g++ 12 at -O3 takes elements of the case table's initializer list for unbuilt where it destroys them; all are
// built.
#ifndef __clang__
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
TEST(TextFitting, ACaptionThatDoesNotFitItsBoxSpreadsIntoThePanelsFreeRoomBeforeItIsSetSmaller)
{
    const CXPRect kcPanel{0, 0, 200, 100};
    struct CCase
    {
        const char* pchWhat;
        CKeepOutCase cKeepOut;
        CXPRect cBox;
        uint32_t ulSize;
        const char* pchText;
        int32_t lFlags;
        // A caption set beside its control changes its alignment: 0xA2 comes back as 161, which is
        // 0xA1, left-aligned after the control, or as 164, which is 0xA4, right-aligned before it.
        std::string strDrawn;
    };
    // Centred: the 45 points from the panel's edge to a point before the control at 46 fit
    // exactly, so the centre moves from 30 to 22.5. Out of the panel: at 180 the glyphs would run
    // from 183 to 203; 177 ends them at 200. A line lower: the box from -40 to 160 keeps the
    // centre at 60, and it is the glyphs, 37.5 to 82.5, that lie in the panel. Smaller: a point
    // off both controls leaves 38, which 36 at size 8 fits.
    const std::vector<CCase> vecCases{
        {"left-aligned: to the right, up to the next control",
         {kcPanel, {CXPRect{150, 0, 200, 20}}, std::nullopt, std::nullopt},
         {0, 0, 40, 20},
         10,
         "Threshold",
         0x21,
         "text 0 0 149 20 10 \"Threshold\" flags 33"},
        {"centred: both ways, moved back from the control that stops it",
         {kcPanel, {CXPRect{46, 0, 100, 20}}, std::nullopt, std::nullopt},
         {20, 0, 40, 20},
         10,
         "Threshold",
         0x22,
         "text 0 0 45 20 10 \"Threshold\" flags 34"},
        {"clear of a text drawn before, with a space between",
         {kcPanel, {}, std::nullopt, CXPRect{60, 0, 100, 20}},
         {0, 0, 40, 20},
         10,
         "Threshold",
         0x21,
         "text 0 0 59 20 10 \"Threshold\" flags 33"},
        {"standing out of the panel: moved back into it",
         {kcPanel, {}, std::nullopt, std::nullopt},
         {180, 0, 220, 20},
         10,
         "Gain",
         0x21,
         "text 177 0 20 20 10 \"Gain\" flags 33"},
        {"a control's centred caption: beside the control, after it",
         {kcPanel, {}, CXPRect{10, 0, 25, 15}, std::nullopt},
         {10, 0, 25, 15},
         8,
         "Force Flat",
         0xA2,
         "text 27 0 173 15 8 \"Force Flat\" flags 161"},
        {"a control's centred caption with no room after it: before it",
         {kcPanel, {CXPRect{170, 0, 200, 15}}, CXPRect{150, 0, 165, 15}, std::nullopt},
         {150, 0, 165, 15},
         8,
         "Force Flat",
         0xA2,
         "text 0 0 146 15 8 \"Force Flat\" flags 164"},
        {"no room beside: a line lower, below the controls, at its size",
         {kcPanel, {CXPRect{0, 0, 40, 19}, CXPRect{80, 0, 120, 19}}, std::nullopt, std::nullopt},
         {40, 0, 80, 20},
         10,
         "Threshold",
         0x22,
         "text -40 20 200 20 10 \"Threshold\" flags 34"},
        {"no room beside, above or below: set smaller in its box",
         {kcPanel,
          {CXPRect{0, 0, 40, 20}, CXPRect{80, 0, 120, 20}, CXPRect{0, 20, 200, 40}},
          std::nullopt,
          std::nullopt},
         {40, 0, 80, 20},
         10,
         "Threshold",
         0x22,
         "text 41 0 38 19 8 \"Threshold\" flags 34"},
    };
    for (const CCase& cCase : vecCases)
    {
        // Copied, since the list the helper returns is gone at the end of the statement. The text
        // is the last call: a note that it was shortened would come before it.
        const CRecordedCall cText =
            vecDrawnUnder(cCase.cKeepOut, cCase.cBox, cCase.ulSize, cCase.pchText, cCase.lFlags).back();
        EXPECT_EQ(cText.strDescribe() + " flags " + std::to_string(cText.lFlags), cCase.strDrawn) << cCase.pchWhat;
    }
}
#ifndef __clang__
#pragma GCC diagnostic pop
#endif

TEST(TextFitting, TheContextIsToldOfEveryTextShortenedOrWithoutRoom)
{
    CRecordingGraphicsContext cContext;
    cContext.vSetGlyphMeasure(cHandMeasure);
    vDrawText(cContext, CXPRect{0, 0, 100, 20}, "Oxygen", 10, "Gain", 0x22, kcWhite);
    vDrawText(cContext, CXPRect{0, 0, 40, 10}, "Oxygen", 12, "Output Channels", 0x22, kcWhite);
    vDrawText(cContext, CXPRect{0, 0, 40, 3}, "Oxygen", 10, "Gain", 0x22, kcWhite);
    // The note comes before the text it is about. Its number is 0 where words gave way to an
    // ellipsis and 1 where no room was found; for "Gain" both texts are the same, as nothing was
    // cut. The first text fits and gets no note.
    EXPECT_EQ(cContext.vecDescribe(),
              (std::vector<std::string>{"text 0 0 100 20 10 \"Gain\"",
                                        "shortened 0 \"Output Channels\" \"Output\xE2\x80\xA6\"",
                                        "text 0 0 40 10 6 \"Output\xE2\x80\xA6\"", "shortened 1 \"Gain\" \"Gain\"",
                                        "text 0 0 40 3 6 \"Gain\""}));
}

// g++ 12 at -O3 takes elements of the case table's initializer list for unbuilt, or freed, where it destroys them;
// all are built and freed once.
#ifndef __clang__
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
TEST(TextFitting, ACrowdedCaptionTakesFreeRoomThenASmallerSizeThenRoomPastItsBoxAndIsCutOnlyWithNoRoomAnywhere)
{
    struct CCase
    {
        const char* pchWhat;
        // Whether an owner is given changes the order of the remedies: with the same controls and
        // box, "Frequency" spreads past its box at size 10 without an owner, and shrinks to size 8
        // inside it with one.
        CKeepOutCase cKeepOut;
        CXPRect cBox;
        uint32_t ulSize;
        const char* pchText;
        int32_t lFlags;
        // Two entries where the context is told of missing room: the note, then the text.
        std::vector<std::string> vecDrawn;
    };
    const CXPRect kcPanel{0, 0, 200, 100};
    // Two lines below "Gain": its glyphs end at 27.5 and the pair is centred on 34, so size 7
    // would start at 27, size 6 starts at 28. "Force Flat" on two lines: at size 7 "Force" is 17.5
    // wide, from 0 to 17.5, left of the "Gain" that starts at 19, and the pair stands from 36.5 to
    // 50.5, between the owner's edge at 35 and the control at 52. Cut: "Thresh" takes 18 of the 20
    // points, a seventh letter would make 21.
    const std::vector<CCase> vecCases{
        {"a word wider than its box, no room beside: at its size in the free room above",
         {kcPanel, {CXPRect{0, 41, 40, 60}, CXPRect{80, 41, 120, 60}}, std::nullopt, std::nullopt},
         {40, 40, 80, 60},
         10,
         "Threshold",
         0x22,
         {"text -40 20 200 20 10 \"Threshold\""}},
        {"an empty neighbouring box: across it along the line",
         {kcPanel, {CXPRect{0, 0, 40, 20}, CXPRect{120, 0, 200, 20}}, std::nullopt, std::nullopt},
         {40, 0, 80, 20},
         10,
         "Frequency",
         0x22,
         {"text 25 0 78 20 10 \"Frequency\""}},
        {"a control's own caption beside the same empty box: set smaller in its own box before it spreads",
         {kcPanel, {CXPRect{0, 0, 40, 20}, CXPRect{120, 0, 200, 20}}, CXPRect{40, 0, 80, 20}, std::nullopt},
         {40, 0, 80, 20},
         10,
         "Frequency",
         0x22,
         {"text 40 0 40 20 8 \"Frequency\""}},
        {"two lines: they keep their spacing and move together off the control below",
         {kcPanel, {CXPRect{0, 45, 100, 60}}, std::nullopt, std::nullopt},
         {0, 30, 100, 50},
         10,
         "Clip\nThreshold",
         0x22,
         {"text 0 24 100 20 10 \"Clip\nThreshold\""}},
        {"two lines between a caption and a control: set smaller together rather than run into either, the second "
         "line's descent clear of the control below",
         {kcPanel, {CXPRect{0, 45, 100, 60}}, std::nullopt, CXPRect{30, 15, 100, 30}},
         {0, 30, 100, 50},
         10,
         "Clip\nThreshold",
         0x22,
         {"text 0 24 100 20 6 \"Clip\nThreshold\""}},
        {"no room near its box at any size: whole at the smallest size in the nearest free room past it",
         {kcPanel,
          {CXPRect{0, 40, 40, 50}, CXPRect{60, 40, 100, 50}, CXPRect{0, 25, 200, 40}, CXPRect{0, 50, 200, 58}},
          std::nullopt,
          std::nullopt},
         {40, 40, 60, 50},
         12,
         "Threshold",
         0x22,
         {"shortened 1 \"Threshold\" \"Threshold\"", "text 40 57 20 10 6 \"Threshold\""}},
        {"a control's own caption with no room beside: whole past its box rather than short of its last word",
         {{0, 0, 200, 15}, {CXPRect{40, 0, 100, 15}}, CXPRect{10, 0, 25, 15}, std::nullopt},
         {10, 0, 25, 15},
         8,
         "Force Flat",
         0xA2,
         {"shortened 1 \"Force Flat\" \"Force Flat\"", "text 10 0 15 15 6 \"Force Flat\""}},
        {"a control's own caption with room past its box for none of its lines but for its words one under the other: "
         "whole on two lines as large as they fit, clear of the controls and of the caption beside them",
         {kcPanel,
          {CXPRect{0, 0, 200, 16}, CXPRect{40, 20, 100, 35}, CXPRect{0, 52, 200, 100}},
          CXPRect{12, 20, 27, 35},
          CXPRect{16, 40, 56, 50},
          CXPRect{12, 20, 27, 35}},
         {12, 20, 27, 35},
         8,
         "Force Flat",
         0xA2,
         {"shortened 1 \"Force Flat\" \"Force Flat\"", "text -0.25 36 18 15 7 \"Force Flat\""}},
        {"a button's caption that a caption drawn before crosses on its face: on the face beside it",
         {kcPanel, {}, CXPRect{40, 0, 80, 20}, CXPRect{40, 0, 80, 20}, CXPRect{40, 0, 80, 20}},
         {40, 0, 80, 20},
         10,
         "A",
         0x22,
         {"text 64 0 16 20 10 \"A\""}},
        {"no room anywhere: cut between two glyphs, never wrapped",
         {{0, 0, 20, 10}, {}, std::nullopt, std::nullopt},
         {0, 0, 20, 10},
         12,
         "Threshold",
         0x22,
         {"shortened 1 \"Threshold\" \"Thresh\"", "text 0 0 20 10 6 \"Thresh\""}},
    };
    for (const CCase& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchWhat);
        const std::vector<CRecordedCall> vecCalls =
            vecDrawnUnder(cCase.cKeepOut, cCase.cBox, cCase.ulSize, cCase.pchText, cCase.lFlags);
        std::vector<std::string> vecDescribed;
        for (const CRecordedCall& cCall : vecCalls)
            vecDescribed.push_back(cCall.strDescribe());
        EXPECT_EQ(vecDescribed, cCase.vecDrawn);
        // The text drawn lies whole inside the panel, clear of every control, of the caption drawn before it and of
        // the owner's face unless wholly on it; what has no room near its box breaks only between words.
        const CRecordedCall& cText = vecCalls.back();
        // Measured again from the recorded call, so that the checks below rest on where the glyphs
        // lie and not on the expected strings. The first four numbers of the call are the box, the
        // fifth the size.
        const CTextGlyphs cGlyphs =
            cHandMeasure({cText.vecNumbers[0], cText.vecNumbers[1], cText.vecNumbers[2], cText.vecNumbers[3]}, "",
                         static_cast<uint32_t>(cText.vecNumbers[4]), cText.strText, cText.lFlags);
        EXPECT_TRUE(cGlyphs.bWhole);
        // More than one call means a note came first. Such a text has to carry one of the two
        // flags, or the measure would be free to break it inside a word.
        if (vecCalls.size() > 1)
        {
            EXPECT_NE(cText.lFlags & (TEXT_SINGLE_LINE | TEXT_WORD_WRAP), 0);
        }
        const CDrawRect cPanel = cToDrawRect(cCase.cKeepOut.cPanel);
        const CDrawRect& cShown = cGlyphs.cBounds;
        // Touching the panel's edge is allowed, as by the two-line "Force Flat" that starts at 0.
        EXPECT_TRUE(cPanel.dX <= cShown.dX && cPanel.dY <= cShown.dY &&
                    cShown.dX + cShown.dWidth <= cPanel.dX + cPanel.dWidth &&
                    cShown.dY + cShown.dHeight <= cPanel.dY + cPanel.dHeight);
        const auto bMeets = [&](const CDrawRect& cRect)
        {
            // Strict comparisons, so rectangles that only share an edge do not meet. With each
            // control grown by a point below, a text exactly one point off it still passes: lines
            // that end at 44 above a control at 45.
            return cShown.dX < cRect.dX + cRect.dWidth && cRect.dX < cShown.dX + cShown.dWidth &&
                   cShown.dY < cRect.dY + cRect.dHeight && cRect.dY < cShown.dY + cShown.dHeight;
        };
        // A pixel off their edges.
        for (const CXPRect& cControl : cCase.cKeepOut.vecControls)
            EXPECT_FALSE(bMeets(
                cToDrawRect(CXPRect{cControl.left - 1, cControl.top - 1, cControl.right + 1, cControl.bottom + 1})));
        // The glyphs of the earlier caption must stay free, not its box: the "A" lies inside that
        // box, beside the glyphs.
        if (cCase.cKeepOut.oDrawnBefore)
        {
            EXPECT_FALSE(bMeets(cGainGlyphs(*cCase.cKeepOut.oDrawnBefore)));
        }
        if (cCase.cKeepOut.oFace)
        {
            const CDrawRect cFace = cToDrawRect(*cCase.cKeepOut.oFace);
            // Standing partly on the face is what is ruled out; wholly on it and wholly off it
            // both pass.
            EXPECT_TRUE(!bMeets(cFace) || (cFace.dX <= cShown.dX && cFace.dY <= cShown.dY &&
                                           cShown.dX + cShown.dWidth <= cFace.dX + cFace.dWidth &&
                                           cShown.dY + cShown.dHeight <= cFace.dY + cFace.dHeight));
        }
    }
}

TEST(TextFitting, AButtonsCaptionWithNoRoomOnItsFaceBesideWhatCrossesItStaysOnItsFace)
{
    const CXPRect kcFace{40, 0, 64, 20};
    const CKeepOutCase cKeepOut{{0, 0, 200, 100}, {}, kcFace, kcFace, kcFace};
    // "Gain" covers 43 to 63 of a face that ends at 64, so "A", 5 wide, has no place beside it.
    // The face wins over keeping clear: the caption stays centred at its size and crosses the
    // other, although the panel has free room outside.
    EXPECT_EQ(vecDrawnUnder(cKeepOut, kcFace, 10, "A", 0x22).back().strDescribe(), "text 40 0 24 20 10 \"A\"");
}

namespace
{
// A context whose measure it tells others alike by, as the platform's contexts do.
class CSharedMeasureContext : public CRecordingGraphicsContext
{
public:
    explicit CSharedMeasureContext(uint64_t ullMeasure) : m_ullMeasure(ullMeasure) {}
    // Contexts that return the same number can use each other's fits; 0 stands for a measure of
    // the context's own, whose fits are not kept.
    uint64_t ullTextMeasure() const override { return m_ullMeasure; }

private:
    uint64_t m_ullMeasure;
};
} // namespace

TEST(TextFitting, AFitByASharedMeasureIsKeptUntilItsTextBoxSizeOrNeighboursChange)
{
    const CXPRect kcPanel{0, 0, 200, 100};
    const CXPRect kcBox{40, 40, 80, 60};
    // Crowded on its line, so that its fit searches: drawn under a keep-out after a caption of its own.
    const auto fnDraw = [&](CGraphicsContext& cContext, const std::vector<CXPRect>& vecControls, uint32_t ulSize,
                            const CXPRect& cBefore)
    {
        // Built anew for each draw, so a kept fit depends on what the keep-out holds and not on
        // the object.
        const CTextKeepOut cKeepOut(vecControls, kcPanel);
        vDrawText(cContext, cBefore, "Oxygen", 10, "Gain", 0x21, kcWhite);
        vDrawText(cContext, kcBox, "Oxygen", ulSize, "Threshold", 0x22, kcWhite);
    };
    const std::vector<CXPRect> vecControls{CXPRect{0, 40, 40, 60}, CXPRect{80, 40, 120, 60}};
    struct CCase
    {
        const char* pchWhat;
        // Fits outlive the contexts, which are new for each case. The first case therefore needs a
        // number under which the same fit has not been made before in this process.
        uint64_t ullMeasure;
        std::vector<CXPRect> vecControls;
        uint32_t ulSize;
        CXPRect cBefore;
        // Whether the second text was measured at all, the sign that its fit was searched for and
        // not taken from an earlier draw.
        bool bMeasured;
    };
    // In order: each draws after the ones above it.
    const std::vector<CCase> vecCases{
        {"first fit", 94001, vecControls, 10, {0, 0, 40, 20}, true},
        {"the same again: kept", 94001, vecControls, 10, {0, 0, 40, 20}, false},
        {"a control moved", 94001, {CXPRect{0, 40, 40, 60}, CXPRect{81, 40, 120, 60}}, 10, {0, 0, 40, 20}, true},
        {"another size", 94001, vecControls, 12, {0, 0, 40, 20}, true},
        {"the text drawn before it moved", 94001, vecControls, 10, {0, 2, 40, 22}, true},
        {"the first again: still kept", 94001, vecControls, 10, {0, 0, 40, 20}, false},
        {"another measure", 94002, vecControls, 10, {0, 0, 40, 20}, true},
        {"a measure of the context's own: never kept", 0, vecControls, 10, {0, 0, 40, 20}, true},
        {"and again", 0, vecControls, 10, {0, 0, 40, 20}, true},
    };
    std::optional<std::vector<std::string>> oFirst;
    for (const CCase& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchWhat);
        CSharedMeasureContext cContext(cCase.ullMeasure);
        // How often the second text is measured.
        size_t ulMeasured = 0;
        cContext.vSetGlyphMeasure(
            [&](const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize, const std::string& strText,
                int32_t lFlags)
            {
                // "Gain" is left out, since it is there only as a neighbour. Leaving it out,
                // rather than asking for "Threshold", also counts the shortened forms a search may
                // try.
                ulMeasured += strText != "Gain" ? 1 : 0;
                return cHandMeasure(cBox, strFace, ulSize, strText, lFlags);
            });
        fnDraw(cContext, cCase.vecControls, cCase.ulSize, cCase.cBefore);
        EXPECT_EQ(ulMeasured > 0, cCase.bMeasured);
        // A kept fit draws what the search found.
        std::vector<std::string> vecDrawn = cContext.vecDescribe();
        if (!oFirst)
            oFirst = vecDrawn;
        else if (cCase.vecControls == vecControls && cCase.ulSize == 10 && cCase.cBefore == CXPRect{0, 0, 40, 20})
        {
            // With the same controls, size and neighbour the drawing must be the same, whether its
            // fit was kept, searched for under another number or not kept at all.
            EXPECT_EQ(vecDrawn, *oFirst);
        }
    }
}

TEST(TextFitting, ANameIsSetSmallerOrShortenedInsideItsBoxAndAtLastCutAtItsBoxNeverDrawnPastIt)
{
    struct CCase
    {
        const char* pchWhat;
        // Only the panel and the controls are read from it here; a name is drawn without owner,
        // face or earlier text.
        std::optional<CKeepOutCase> oKeepOut;
        CXPRect cBox;
        uint32_t ulSize;
        const char* pchName;
        int32_t lFlags;
        std::vector<std::string> vecDrawn;
    };
    // The long word is 48 wide at size 6. 13 letters take 39, but the inset of 2 would end them at
    // 41, so the box moves to -1 and they lie from 1 to 40. "Front Of House" with an ellipsis
    // would take 45; "Front Of" with one takes 27. "Frequency" has 39 points beside the control, a
    // point off it: 40.5 at size 9 is too wide, 36 at size 8 fits. In a box 3 high even size 6 is
    // too tall, and the text drawn is empty.
    const std::vector<CCase> vecCases{
        {"fits: as given", std::nullopt, {0, 0, 100, 20}, 10, "Main Rack", 0xA1, {"text 0 0 100 20 10 \"Main Rack\""}},
        {"one word too wide at every size: cut after the last glyph that ends inside the box, moved a point into it",
         std::nullopt,
         {0, 0, 40, 20},
         10,
         "ABCDEFGHIJKLMNOP",
         0xA1,
         {"shortened 1 \"ABCDEFGHIJKLMNOP\" \"ABCDEFGHIJKLM\"", "text -1 0 40 20 6 \"ABCDEFGHIJKLM\""}},
        {"words too wide at every size and too low to wrap: its first words and an ellipsis",
         std::nullopt,
         {0, 0, 40, 10},
         12,
         "Front Of House Left",
         0x21,
         {"shortened 0 \"Front Of House Left\" \"Front Of\xE2\x80\xA6\"", "text 0 0 40 10 6 \"Front Of\xE2\x80\xA6\""}},
        {"free room beside it on the panel: set smaller in its box rather than spread",
         CKeepOutCase{{0, 0, 200, 100}, {CXPRect{0, 0, 40, 20}}, std::nullopt, std::nullopt},
         {40, 0, 80, 20},
         10,
         "Frequency",
         0x22,
         {"text 41 0 39 20 8 \"Frequency\""}},
        {"a box with no room for a glyph: nothing",
         std::nullopt,
         {0, 0, 40, 3},
         10,
         "Gain",
         0x22,
         {"shortened 1 \"Gain\"", "text 0 0 40 3 6"}},
    };
    for (const CCase& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchWhat);
        CRecordingGraphicsContext cContext;
        cContext.vSetGlyphMeasure(cHandMeasure);
        // Null for a case without a keep-out. Otherwise it has to live past the draw below, and it
        // is gone before the next case.
        const std::unique_ptr<CTextKeepOut> pcKeepOut =
            cCase.oKeepOut ? std::make_unique<CTextKeepOut>(cCase.oKeepOut->vecControls, cCase.oKeepOut->cPanel)
                           : nullptr;
        // Takes the same arguments as vDrawText. They part where the smallest size is still too
        // wide: a name is cut at its box, a caption may stand past it whole.
        vDrawName(cContext, cCase.cBox, "Oxygen", cCase.ulSize, cCase.pchName, cCase.lFlags, kcWhite);
        std::vector<std::string> vecDescribed;
        for (const CRecordedCall& cCall : cContext.vecCalls())
            vecDescribed.push_back(cCall.strDescribe());
        EXPECT_EQ(vecDescribed, cCase.vecDrawn);
        const CRecordedCall& cText = cContext.vecCalls().back();
        const CTextGlyphs cGlyphs =
            cHandMeasure({cText.vecNumbers[0], cText.vecNumbers[1], cText.vecNumbers[2], cText.vecNumbers[3]}, "",
                         static_cast<uint32_t>(cText.vecNumbers[4]), cText.strText, cText.lFlags);
        const CDrawRect cBox = cToDrawRect(cCase.cBox);
        const CDrawRect& cShown = cGlyphs.cBounds;
        // The limit is the name's own box, not the panel as for captions. An empty text has no
        // glyphs to check and passes.
        EXPECT_TRUE(cText.strText.empty() || (cBox.dX <= cShown.dX && cBox.dY <= cShown.dY &&
                                              cShown.dX + cShown.dWidth <= cBox.dX + cBox.dWidth &&
                                              cShown.dY + cShown.dHeight <= cBox.dY + cBox.dHeight));
    }
    // The same long word as a caption of the program's own stands past its box whole.
    EXPECT_EQ(strDrawn({0, 0, 40, 20}, 10, "ABCDEFGHIJKLMNOP", 0xA1),
              "text 0 0 40 20 6 \"ABCDEFGHIJKLMNOP\" flags 161");
}
#ifndef __clang__
#pragma GCC diagnostic pop
#endif
