/*
 * Checks three EQ buttons: the thumbnail that draws the summed response of a channel's bands, the
 * button that changes a band's filter type, and the one that adds a band. Thumbnail tests build
 * filters from raw slots with cBand, attach them as curves and read the drawn line back column by
 * column. Popup tests open the popup with a press and release on the button, which leaves the
 * mouse captured, then hover and press at fixed points. A choice shows up as a sent message. The
 * panel's 600 px width matters because popups are kept inside it.
 */
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"

#include "controls/ControlTestSupport.h"
#include "devices/CFilterObj.h"
#include "support/ByteBuilder.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Channel 2's thumbnail, 50 x 30 at (100, 200): plot (102, 202) to (148, 228), 26/36 pixels a dB, 0 dB 13
// down.
const CControlBinding kcThumbnail(CControlTest::DEVICE_ID, -1, 0, 1, 1, 2);
const CXPRect kcThumbRect{100, 200, 150, 230};

// Builds a filter through the block reader, so the order of the fields has to match the slot:
// three 32-bit words for frequency, gain and Q, then single bytes for type, bypass and lock. Gain,
// frequency and Q are in hundredths, so 600, 100000, 100 is 6 dB at 1 kHz with Q 1.
CFilterObj cBand(uint32_t ulType, int32_t lGain, uint32_t ulFrequency, uint32_t ulQ, uint8_t ucBypass = 0,
                 uint8_t ucLock = 0)
{
    CFilterObj cFilter;
    const std::vector<uint8_t> vecSlot = CByteBuilder()
                                             .cAddInt32(ulFrequency)
                                             .cAddInt32(lGain)
                                             .cAddInt32(ulQ)
                                             .cAddByte(ulType)
                                             .cAddByte(ucBypass)
                                             .cAddByte(ucLock)
                                             .cAddByte(0);
    // Three words and four bytes make the 16 bytes announced here; the last zero byte only fills
    // the slot.
    cFilter.ulReadBlock(vecSlot.data(), 16);
    return cFilter;
}

class CEQButtonControlTest : public CControlTest
{
protected:
    CEQButtonControlTest() { m_cPanel.vSetPanelSize(600, 400); }

    // Adds a thumbnail with one curve per entry, in order. The same band may be given twice and
    // then counts twice.
    CEQButtonControl& cThumbnail(std::initializer_list<const CFilterObj*> cBands)
    {
        CEQButtonControl& cThumb = *m_cPanel.pcAddControl(std::make_unique<CEQButtonControl>(
            &m_cPanel, kcThumbRect, kcThumbnail, nullptr, nullptr, 0xFF008000, 0x10001));
        cThumb.vSetRect(kcThumbRect);
        for (const CFilterObj* pcBand : cBands)
            cThumb.vAddCurve(pcBand);
        return cThumb;
    }

    // The y of each column of the drawn curve.
    static std::vector<double> vecCurve(CEQButtonControl& cThumb)
    {
        // A context of its own keeps earlier drawings out of the result. The draw also brings the
        // curves up to date, which one caller relies on.
        CRecordingGraphicsContext cContext;
        cThumb.vDraw(cContext, kcThumbRect);
        std::vector<double> vecY;
        for (const CRecordedCall& cCall : cContext.vecCalls())
            if (cCall.strName == "moveTo" || cCall.strName == "lineTo")
                vecY.push_back(cCall.vecNumbers[1]);
        return vecY;
    }
};
} // namespace

TEST_F(CEQButtonControlTest, TheThumbnailSumsItsDrawableBands)
{
    // Half a pixel below the 0 dB row at 202 + 13, where the line is centred.
    const double dZeroY = 215.5;
    const double dPixelsPerDb = 26.0 / 36.0;
    const CFilterObj cBell = cBand(0, 600, 100000, 100);
    const CFilterObj cFlat = cBand(0, 0, 100000, 100);
    const CFilterObj cBypassed = cBand(0, 600, 100000, 100, 1);
    const CFilterObj cLocked = cBand(0, 600, 100000, 100, 0, 1);
    const CFilterObj cHighPassAt10Hz = cBand(100, 0, 1000, 100);
    const CFilterObj cNoQ = cBand(0, 600, 100000, 0);
    struct CCase
    {
        std::vector<const CFilterObj*> vecBands;
        // Column 31 is the first past 1 kHz.
        double dColumn31;
    };
    // Flat, bypassed, locked and Q 0 bands and a high pass down at 10 Hz leave the line exactly at
    // 0 dB, even all together. One bell lifts column 31 by 6 * 26 / 36 = 4.33 px, and two lift it
    // by twice that because their gains add in decibels.
    const CCase acCases[] = {
        {{&cFlat, &cBypassed, &cHighPassAt10Hz, &cNoQ, &cLocked}, dZeroY},
        {{&cBell}, dZeroY - 6 * dPixelsPerDb},
        {{&cBell, &cBell}, dZeroY - 12 * dPixelsPerDb},
    };
    for (const CCase& cCase : acCases)
    {
        CEQButtonControl& cThumb = cThumbnail({});
        for (const CFilterObj* pcBand : cCase.vecBands)
            cThumb.vAddCurve(pcBand);
        const std::vector<double> vecY = vecCurve(cThumb);
        // One value per column of the 50 px wide control; the check also protects the index 31
        // below.
        ASSERT_EQ(vecY.size(), 50u);
        EXPECT_DOUBLE_EQ(vecY[31], cCase.dColumn31) << cCase.vecBands.size();
        // At the low end the bell has all but faded out, so only a small remainder is allowed.
        EXPECT_NEAR(vecY[0], dZeroY, 0.2);
        m_cPanel.vRemoveControl(&cThumb);
    }
}

TEST_F(CEQButtonControlTest, AThumbnailWithoutBandsSaysSoAndBandChangesMarkTheirCurve)
{
    CEQButtonControl& cEmpty = cThumbnail({});
    CRecordingGraphicsContext cContext;
    cEmpty.vDraw(cContext, kcThumbRect);
    ASSERT_EQ(cContext.vecCallsNamed("text").size(), 1u);
    EXPECT_EQ(cContext.vecCallsNamed("text")[0].strDescribe(), "text 102 202 46 26 8 \"No EQ\"");

    const CFilterObj cBell = cBand(0, 600, 100000, 100);
    CEQButtonControl& cThumb = cThumbnail({&cBell, &cBell});
    // Drawn only for its side effect: both curves must be clean before the change arrives, or the
    // flags below would prove nothing.
    vecCurve(cThumb);
    // Channel 2, object 3, band 1. The band number picks the curve, counted from 0, so the second
    // one is marked.
    const CControlMessage cChange(CControlBinding(DEVICE_ID, 2, 3, 1, 1, 0));
    EXPECT_TRUE(cThumb.bIsBoundTo(cChange));
    EXPECT_EQ(cThumb.cParameterChanged(cChange), kcThumbRect);
    EXPECT_FALSE(cThumb.cGetCurves()[0]->m_bDirty);
    EXPECT_TRUE(cThumb.cGetCurves()[1]->m_bDirty);
    // Each of these differs from the bound change in one place: the channel, the object, or a band
    // number beyond the two curves.
    for (const CControlBinding& cOther :
         {CControlBinding(DEVICE_ID, 1, 3, 1, 1, 0), CControlBinding(DEVICE_ID, 2, 4, 1, 1, 0),
          CControlBinding(DEVICE_ID, 2, 3, 1, 2, 0)})
    {
        EXPECT_FALSE(cThumb.bIsBoundTo(CControlMessage(cOther)));
        EXPECT_TRUE(cThumb.cParameterChanged(CControlMessage(cOther)).bIsEmpty());
    }
}

namespace
{
// Band 3's filter type on channel 1, a 30 x 30 button at (300, 200); its bypass flag is parameter 5.
const CControlBinding kcType(CControlTest::DEVICE_ID, 1, 3, 4, 3, 0);
const CControlBinding kcBypass(CControlTest::DEVICE_ID, 1, 3, 5, 3, 0);
} // namespace

TEST_F(CEQButtonControlTest, TheTypePopupSitsAboveTheButtonWithinThePanel)
{
    struct CCase
    {
        uint32_t ulStyle;
        CXPRect cButton;
        CXPRect cPopup;
    };
    // The popup is centred over the button and ends 7 px above it: centre 315 less half of 460
    // gives 85. Over the button at 10 the left edge would be -205 and is moved to 0; over the one
    // at 580 the right edge would be 825 and is moved to 600. Style 0x5000 gives the narrower
    // popup, 160 px.
    const CCase acCases[] = {
        {0x1000, {300, 200, 330, 230}, {85, 123, 545, 193}},
        {0x5000, {300, 200, 330, 230}, {235, 123, 395, 193}},
        {0x1000, {10, 200, 40, 230}, {0, 123, 460, 193}},
        {0x1000, {580, 200, 610, 230}, {140, 123, 600, 193}},
    };
    for (const CCase& cCase : acCases)
    {
        CEQTypeButtonControl& cType = *m_cPanel.pcAddControl(std::make_unique<CEQTypeButtonControl>(
            &m_cPanel, cCase.cButton, kcType, nullptr, nullptr, 0xFF811B50, cCase.ulStyle));
        EXPECT_EQ(cType.cGetPopupRect(), cCase.cPopup) << cCase.ulStyle;
        m_cPanel.vRemoveControl(&cType);
    }
}

TEST_F(CEQButtonControlTest, ATypeIsChosenOnlyWhileTheBandIsBypassed)
{
    CEQTypeButtonControl& cType = *m_cPanel.pcAddControl(std::make_unique<CEQTypeButtonControl>(
        &m_cPanel, CXPRect{300, 200, 330, 230}, kcType, nullptr, nullptr, 0xFF811B50, 0x1000));
    // The type starts at 0, so the value sent later is a real change and the undo has something to
    // go back to.
    vSetValue(kcType, VALUE_MULTIPLE, 0);
    vSetValue(kcBypass, VALUE_FLAG, 0);
    cMouse(cType, MOUSE_LEFT_DOWN, 310, 210);
    cMouse(cType, MOUSE_LEFT_UP, 310, 210);
    ASSERT_TRUE(cType.m_bPopupOpen);
    // The capture outlives the button's release, so that a press anywhere can reach the open
    // popup.
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), &cType);
    // Items are 40 px squares, 50 px apart, starting 10 px inside the popup: 85 + 10 + 3 * 50 =
    // 245.
    EXPECT_EQ(cType.cGetItems()[3].cRect, (CXPRect{245, 133, 285, 173}));
    // Not bypassed: a hint, and a press inside only closes the popup.
    cMouse(cType, MOUSE_MOVE, 260, 150);
    EXPECT_EQ(cType.m_lHoverItem, -1);
    CRecordingGraphicsContext cHint;
    cType.vDraw(cHint, cType.cGetDrawRect());
    ASSERT_EQ(cHint.vecCallsNamed("text").size(), 1u);
    EXPECT_EQ(cHint.vecCallsNamed("text")[0].strText, "Bypass filter to change type");
    cMouse(cType, MOUSE_LEFT_DOWN, 260, 150);
    EXPECT_FALSE(cType.m_bPopupOpen);
    EXPECT_THAT(cSent(), IsEmpty());

    vSetValue(kcBypass, VALUE_FLAG, 1);
    // Opens the popup again now that the bypass flag is set; the same point that gave no hover
    // before now selects item 3.
    cMouse(cType, MOUSE_LEFT_DOWN, 310, 210);
    cMouse(cType, MOUSE_LEFT_UP, 310, 210);
    cMouse(cType, MOUSE_MOVE, 260, 150);
    EXPECT_EQ(cType.m_lHoverItem, 3);
    CRecordingGraphicsContext cIcons;
    cType.vDraw(cIcons, cType.cGetDrawRect());
    ASSERT_EQ(cIcons.vecCallsNamed("text").size(), 1u);
    EXPECT_EQ(cIcons.vecCallsNamed("text")[0].strText, "Band Pass");
    cMouse(cType, MOUSE_LEFT_DOWN, 260, 150);
    EXPECT_FALSE(cType.m_bPopupOpen);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    ASSERT_EQ(cSent().size(), 1u);
    EXPECT_TRUE(cSent()[0].bEquals(kcType));
    EXPECT_EQ(cSent()[0].m_lValueKind, VALUE_MULTIPLE);
    // The item's place in the popup is not the value sent: item 3 stands for type 8.
    EXPECT_EQ(cSent()[0].m_lValue, 8);
    EXPECT_EQ(iUndoSteps(), 1);
    // Counting the steps also undoes them, so the type is back at 0. Reading it before the count
    // would give the chosen value.
    EXPECT_EQ(m_cCore.cGetControlValue(CControlMessage(kcType)).m_lValue, 0);
}

TEST_F(CEQButtonControlTest, TheAddBandPopupNeedsNoBypassAndClosesOnAPressOutside)
{
    const CControlBinding kcNewBand(DEVICE_ID, -1, 0, 38, 0, 0);
    CEQAddBandButtonControl& cAdd = *m_cPanel.pcAddControl(std::make_unique<CEQAddBandButtonControl>(
        &m_cPanel, CXPRect{300, 200, 330, 230}, kcNewBand, nullptr, nullptr, 0xFF811B50, 0x4000));
    EXPECT_EQ(cAdd.cGetItems().size(), 3u);
    vSetValue(kcNewBand, VALUE_MULTIPLE, 0);
    cMouse(cAdd, MOUSE_LEFT_DOWN, 310, 210);
    cMouse(cAdd, MOUSE_LEFT_UP, 310, 210);
    // Items start at x 245, 295 and 345, so 350 falls on the third.
    cMouse(cAdd, MOUSE_MOVE, 350, 150);
    EXPECT_EQ(cAdd.m_lHoverItem, 2);
    cMouse(cAdd, MOUSE_LEFT_DOWN, 350, 150);
    ASSERT_EQ(cSent().size(), 1u);
    EXPECT_EQ(cSent()[0].m_lValue, 2);

    cMouse(cAdd, MOUSE_LEFT_DOWN, 310, 210);
    cMouse(cAdd, MOUSE_LEFT_UP, 310, 210);
    // The area to repaint covers the popup and the button with 1 px around them: from (235, 123)
    // and (395, 230) to (234, 122) and (396, 231).
    EXPECT_THAT(cMouse(cAdd, MOUSE_LEFT_DOWN, 10, 10), ElementsAre(CXPRect{234, 122, 396, 231}));
    EXPECT_FALSE(cAdd.m_bPopupOpen);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    // Still the one message from the choice above; closing by a press outside adds none.
    EXPECT_EQ(cSent().size(), 1u);

    // Disabled while open, a press on an item or elsewhere closes the popup without a choice and frees the mouse.
    for (const CXPPoint& cPoint : {CXPPoint{350, 150}, CXPPoint{10, 10}})
    {
        // The previous round left the device disabled, and a disabled button would not open its
        // popup.
        m_pcDevice->m_bEnabled = true;
        cMouse(cAdd, MOUSE_LEFT_DOWN, 310, 210);
        cMouse(cAdd, MOUSE_LEFT_UP, 310, 210);
        cMouse(cAdd, MOUSE_MOVE, 350, 150);
        // Disabled only after the hover, when an item is already highlighted and a press would
        // otherwise choose it.
        m_pcDevice->m_bEnabled = false;
        EXPECT_THAT(cMouse(cAdd, MOUSE_LEFT_DOWN, cPoint.x, cPoint.y), ElementsAre(CXPRect{234, 122, 396, 231}));
        EXPECT_FALSE(cAdd.m_bPopupOpen);
        EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    }
    EXPECT_EQ(cSent().size(), 1u);
}
