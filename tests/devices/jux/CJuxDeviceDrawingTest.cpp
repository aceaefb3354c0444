/*
 * Drawing is checked without a screen: a device draws into a recording context, and the helpers
 * search the recorded calls for a text, a stroke or a fill of a given colour. The size of a tile
 * is also asked for with a null context, and must equal the size returned when really drawing. The
 * last test goes through the main-thread queue instead and counts the redraw messages that reach
 * the window.
 */
#include "JuxDeviceFixture.h"
#include "core/CoreMessages.h"
#include "panels/CBaseControlPanel.h"
#include "support/CRecordingGraphicsContext.h"

#include <algorithm>

namespace
{
class CJuxDeviceDrawingTest : public CJuxDeviceFixture
{
protected:
    // Text and colour must match in the same call; the right words in another colour do not count.
    // Where the text was drawn is not compared.
    static bool bHasText(const CRecordingGraphicsContext& cContext, const std::string& strText,
                         const CDrawColour& cColour)
    {
        // The calls are kept in a local so that begin() and end() belong to the same vector.
        const std::vector<CRecordedCall> vecTexts = cContext.vecCallsNamed("text");
        return std::any_of(vecTexts.begin(), vecTexts.end(),
                           [&](const CRecordedCall& cCall)
                           { return cCall.strText == strText && cCall.cColour == cColour; });
    }

    // The colour is the one in force when the path was stroked, taken from the state recorded with
    // the call. One matching stroke is enough.
    static bool bStrokedIn(const CRecordingGraphicsContext& cContext, const CDrawColour& cColour)
    {
        const std::vector<CRecordedCall> vecStrokes = cContext.vecCallsNamed("strokePath");
        return std::any_of(vecStrokes.begin(), vecStrokes.end(),
                           [&](const CRecordedCall& cCall) { return cCall.cState.cStrokeColour == cColour; });
    }

    static size_t ulFills(const CRecordingGraphicsContext& cContext, const CDrawColour& cColour)
    {
        const std::vector<CRecordedCall> vecFills = cContext.vecCallsNamed("fillRect");
        return static_cast<size_t>(std::count_if(vecFills.begin(), vecFills.end(),
                                                 [&](const CRecordedCall& cCall)
                                                 { return cCall.cState.cFillColour == cColour; }));
    }
};
} // namespace

TEST_F(CJuxDeviceDrawingTest, TheRackTileNamesTheUnitAndItsModelInTheBrandsColour)
{
    struct Case
    {
        uint32_t ulType;
        const char* pchTitle;
        CDrawColour cColour;
    };
    const CDrawColour cBrand{0.0, 156 / 255.0, 190 / 255.0, 1.0};
    const CDrawColour cLight{200 / 255.0, 200 / 255.0, 200 / 255.0, 1.0};
    // The expected text is the model's title for the first three, but for 526 it is the name given
    // to the device below. Only 501 is expected in the brand colour.
    for (const Case& cCase : {Case{501, "Jux 88D", cBrand}, Case{506, "Nuv 88D", cLight},
                              Case{511, "Qov 48D-A", cLight}, Case{526, "Device 1", cLight}})
    {
        CJuxDevice& cDevice = cAddJux(cCase.ulType);
        cDevice.m_strName = "Device 1";
        // A null context draws nothing and still has to return the height, so a layout can be
        // worked out before there is anything to draw on.
        EXPECT_EQ(cDevice.vDrawRackTile(nullptr, CXPRect{}), 40u);
        CRecordingGraphicsContext cContext;
        EXPECT_EQ(cDevice.vDrawRackTile(&cContext, {0, 0, 200, 40}), 40u);
        EXPECT_TRUE(bHasText(cContext, cCase.pchTitle, cCase.cColour)) << cCase.ulType;
    }
}

TEST_F(CJuxDeviceDrawingTest, TheSystemMonitorTileHasAColumnPerChannelAndARedFrameOffline)
{
    CJuxDevice& cEight = cAddJux();
    CJuxDevice& cFour = cAddJux(JUX_LETTERED);
    // The 48 between the two widths comes from the four inputs more that the first device has, 12
    // for each column.
    EXPECT_EQ(cEight.ulDrawSysMonChannels(nullptr, false, {0, 0}), 250u);
    EXPECT_EQ(cFour.ulDrawSysMonChannels(nullptr, false, {0, 0}), 202u);
    CRecordingGraphicsContext cContext;
    EXPECT_EQ(cFour.ulDrawSysMonChannels(&cContext, false, {0, 0}), 202u);
    // Both colours are checked: a frame stroked in red and then again in green would pass the
    // first check alone.
    EXPECT_TRUE(bStrokedIn(cContext, (CDrawColour{160 / 255.0, 0.0, 0.0, 1.0})));
    EXPECT_FALSE(bStrokedIn(cContext, (CDrawColour{0.0, 160 / 255.0, 0.0, 1.0})));
    // Offline every column is dark: twelve bars with both lamps grey.
    EXPECT_EQ(ulFills(cContext, CDrawColour{0.2, 0.2, 0.2, 1.0}), 12u * 3);
    const CXPRect cArea = cFour.cGetSysMonTileRect({0, 0, 202, 140});
    // The rectangle stands in its own parentheses because the preprocessor would otherwise split
    // it at the commas within the braces and give the macro too many arguments.
    EXPECT_EQ(cArea, (CXPRect{20, 10, 168, 110}));
}

TEST_F(CJuxDeviceDrawingTest, GoingOfflineRedrawsTheControlPanelOnlyWhenItIsOpen)
{
    CJuxDevice& cJux = cAddJux();
    for (const bool bOpen : {false, true})
    {
        // The same device goes through both rounds, so the flag is the difference between them.
        cJux.pcGetControlPanel()->m_bOpenInWindow = bOpen;
        // What adding the device left for the main thread runs first, so only going offline is counted.
        m_cServices.cQueue().ulRunPending();
        m_cServices.cWindow().vClearEvents();
        cJux.vGoOffline();
        m_cServices.cQueue().ulRunPending();
        // An exact count also catches a redraw sent twice for one change, which a plain search for
        // the message would miss.
        size_t ulRedraws = 0;
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            ulRedraws += cEvent.ulCode == CORE_MESSAGE_REDRAW_DEVICE_PANEL ? 1 : 0;
        EXPECT_EQ(ulRedraws, bOpen ? 1u : 0u);
    }
    // The last round leaves the panel marked as open, so the mark is taken off before the fixture
    // is torn down.
    cJux.pcGetControlPanel()->m_bOpenInWindow = false;
}
