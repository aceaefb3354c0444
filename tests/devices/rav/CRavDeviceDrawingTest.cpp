/*
 * Checks what the Rav device draws and the channel data behind it, without a screen. A recording
 * context keeps each drawing call with its colours and numbers, and vecFills and vecTexts turn
 * those calls into strings that can be compared as whole lists. Level readings are put straight
 * into the meters by vSetMeter, and the online state is set by hand before drawing, since both
 * decide the colours. The last two tests cover automatic channel names and the panel redraw on
 * going offline.
 */
#include "RavDeviceFixture.h"
#include "core/CoreMessages.h"
#include "panels/CBaseControlPanel.h"
#include "support/CRecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace
{
using CRavDeviceDrawingTest = CRavDeviceFixture;

// The fill colour and rectangle of every filled rectangle, as "r g b: x y w h".
std::vector<std::string> vecFills(const CRecordingGraphicsContext& cContext)
{
    // The fills keep the order in which they were drawn, and the meter test relies on that to pick
    // out the first bar.
    std::vector<std::string> vecFound;
    for (const CRecordedCall& cCall : cContext.vecCalls())
        if (cCall.strName == "fillRect")
        {
            // The colour comes from the state recorded with the call, so a later colour change
            // does not alter it.
            const CDrawColour& cColour = cCall.cState.cFillColour;
            char achText[96];
            // %g drops trailing zeros, so a height of 84.0 gives "84"; the expected strings are
            // written that way.
            std::snprintf(achText, sizeof(achText), "%.1f %.1f %.1f: %g %g %g %g", cColour.dRed, cColour.dGreen,
                          cColour.dBlue, cCall.vecNumbers[0], cCall.vecNumbers[1], cCall.vecNumbers[2],
                          cCall.vecNumbers[3]);
            vecFound.emplace_back(achText);
        }
    return vecFound;
}

// The texts in drawing order, so a comparison also checks their sequence.
std::vector<std::string> vecTexts(const CRecordingGraphicsContext& cContext)
{
    std::vector<std::string> vecFound;
    for (const CRecordedCall& cCall : cContext.vecCalls())
        if (cCall.strName == "text")
            vecFound.push_back(cCall.strText);
    return vecFound;
}

// Puts a reading into the meter as a control message would, with the reading in the second value.
// It is in hundredths: -50 is read back as -0.5.
void vSetMeter(CRavDevice& cRav, uint32_t ulChannel, int32_t lReading)
{
    CControlMessage cLevel(CControlBinding(0, static_cast<int32_t>(ulChannel), 7, 0, 0, 0));
    cLevel.m_lValue2 = lReading;
    cRav.m_cProcObjs.m_acLevelMeter[ulChannel].pcSetParameter(cLevel, false);
}
} // namespace

TEST_F(CRavDeviceDrawingTest, TheMonitorAreaAndTileMeasureByTheModelsChannels)
{
    CRavDevice& cEight = cAddRav(RAV_8_OUTPUTS);
    CRavDevice& cSix = cAddRav(RAV_6_OUTPUTS);
    // Without a context the call only measures. Each channel takes 12: twelve channels give 144 +
    // 58 = 202, ten give 120 + 58 = 178.
    EXPECT_EQ(cEight.ulDrawSysMonChannels(nullptr, false, {}), 202u);
    EXPECT_EQ(cSix.ulDrawSysMonChannels(nullptr, false, {}), 178u);
    EXPECT_EQ(cEight.vDrawRackTile(nullptr, {0, 0, 300, 40}), 40u);
    EXPECT_EQ(cEight.cGetSysMonTileRect({0, 0, 500, 300}), (CXPRect{20, 10, 168, 270}));
    // The rectangle holds edges, and its bottom is 30 above that of the area: 300 gives 270. Here
    // it would be 0, above the top edge, so it is held at 10 and the rectangle is empty.
    EXPECT_EQ(cEight.cGetSysMonTileRect({0, 0, 500, 30}), (CXPRect{20, 10, 168, 10}));

    // The six-output model's scale stands right of its ten channels.
    CRecordingGraphicsContext cContext;
    // Drawn from x 100, the ten meters end at 100 + 20 + 10 * 12 + 4 = 244. The tick sits there,
    // at y 18, where the bars begin.
    cSix.ulDrawSysMonChannels(&cContext, false, {100, 0});
    bool bTick = false;
    for (const CRecordedCall& cCall : cContext.vecCalls())
        bTick = bTick || cCall.strDescribe() == "moveTo 244 18";
    EXPECT_TRUE(bTick);
}

TEST_F(CRavDeviceDrawingTest, MeterBarsFollowTheLevelsMutesAndTheOnlineState)
{
    CRavDevice& cRav = cAddRav();
    const std::string GREY = "0.2 0.2 0.2: ";
    const std::string RED = "1.0 0.0 0.0: ";
    const std::string GREEN = "0.0 0.9 0.0: ";
    struct Case
    {
        bool bOnline;
        int32_t lReading;
        bool bMuted;
        // Input A's bar: the unlit part, the signal marker and the top marker.
        std::vector<std::string> vecBar;
    };
    // The bar is 84 high, from y 18 to 102. At -2000, half of the 40 that the scale covers, the
    // upper 42 are unlit; at -50 nothing is. Offline everything is grey, whatever the reading. A
    // mute empties the bar and greys the signal marker but leaves the top marker red.
    const std::vector<Case> cCases = {
        {false, -50, false, {GREY + "20 18 8 84", GREY + "20 106 8 4", GREY + "20 10 8 4"}},
        {true, -50, false, {GREY + "20 18 8 0", GREEN + "20 106 8 4", RED + "20 10 8 4"}},
        {true, -2000, false, {GREY + "20 18 8 42", GREEN + "20 106 8 4", GREY + "20 10 8 4"}},
        {true, -50, true, {GREY + "20 18 8 84", GREY + "20 106 8 4", RED + "20 10 8 4"}},
    };
    for (const Case& cCase : cCases)
    {
        cRav.m_bOnline = cCase.bOnline;
        vSetMeter(cRav, 0, cCase.lReading);
        // The mute is sent for false as well, because one device serves all the cases and would
        // keep the state of the case before.
        vDispatch(cEdit(cRav, 0, 0, 1, 0, 0, VALUE_FLAG, cCase.bMuted ? 1 : 0), false);
        CRecordingGraphicsContext cContext;
        const CXPRect cCovered = cRav.vDrawSysMonMeters(cContext, {0, 0, 202, 140});
        const std::vector<std::string> vecAll = vecFills(cContext);
        // Stops here if there are fewer fills, since the next check takes the first three without
        // looking.
        ASSERT_GE(vecAll.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(vecAll.begin(), vecAll.begin() + 3), cCase.vecBar)
            << cCase.bOnline << " " << cCase.lReading << " " << cCase.bMuted;
        EXPECT_EQ(cCovered, (CXPRect{20, 10, 168, 110}));
    }
    cRav.m_bOnline = false;
}

TEST_F(CRavDeviceDrawingTest, TheMonitorAreaFramesTheMetersWithScaleNameAndStatusUnlessMetersOnly)
{
    CRavDevice& cRav = cAddRav();
    CRecordingGraphicsContext cMetersOnly;
    cRav.ulDrawSysMonChannels(&cMetersOnly, true, {0, 0});
    // The same call with true must leave out the labels and the name, so no text at all is drawn.
    EXPECT_TRUE(vecTexts(cMetersOnly).empty());

    CRecordingGraphicsContext cWhole;
    cRav.ulDrawSysMonChannels(&cWhole, false, {0, 0});
    EXPECT_EQ(vecTexts(cWhole), (std::vector<std::string>{"0", "-10", "-20", "-30", "-40", cRav.m_strName.m_strString}));
    // The device was not put online here, so the status frame is expected in dark red, 4 wide.
    bool bRedFrame = false;
    for (const CRecordedCall& cCall : cWhole.vecCalls())
        bRedFrame = bRedFrame || (cCall.strName == "strokePath" && cCall.cState.dLineWidth == 4 &&
                                  cCall.cState.cStrokeColour == CDrawColour{160 / 255.0, 0, 0, 1});
    EXPECT_TRUE(bRedFrame);
}

TEST_F(CRavDeviceDrawingTest, TheRackTileShowsNameModelAndTheLampOfTheOnlineState)
{
    CRavDevice& cRav = cAddRav();
    for (bool bOnline : {false, true})
    {
        cRav.m_bOnline = bOnline;
        CRecordingGraphicsContext cContext;
        EXPECT_EQ(cRav.vDrawRackTile(&cContext, {0, 20, 300, 60}), 40u);
        EXPECT_EQ(vecTexts(cContext), (std::vector<std::string>{cRav.m_strName.m_strString, "Kob Rav 201"}));
        const std::vector<CRecordedCall> vecLamp = cContext.vecCallsNamed("radialGradient");
        ASSERT_EQ(vecLamp.size(), 1u);
        // The lamp's centre is 15 in from the right edge (300) and 10 above the bottom edge (60).
        EXPECT_EQ(vecLamp[0].vecNumbers[0], 285);
        EXPECT_EQ(vecLamp[0].vecNumbers[1], 50);
        EXPECT_EQ(vecLamp[0].vecStops.at(0).cColour, (bOnline ? CDrawColour{0, 1, 0, 1} : CDrawColour{1, 0, 0, 1}));
    }
    cRav.m_bOnline = false;
}

TEST_F(CRavDeviceDrawingTest, ChannelMeterLevelsAreReadOnlineWithinTheModelsChannels)
{
    CRavDevice& cRav = cAddRav(RAV_6_OUTPUTS);
    vSetMeter(cRav, 3, -50);
    vSetMeter(cRav, 2, -100);
    float fLevel = 0;
    // Offline the call fails even with a reading present, and it still sets the level to -200.
    EXPECT_FALSE(cRav.bGetChannelMeterLevel(3, fLevel));
    EXPECT_EQ(fLevel, -200.0F);
    cRav.m_bOnline = true;
    EXPECT_TRUE(cRav.bGetChannelMeterLevel(3, fLevel));
    EXPECT_FLOAT_EQ(fLevel, -0.5F);
    // Being online is not enough: -100 is refused where -50 on channel 3 was accepted.
    EXPECT_FALSE(cRav.bGetChannelMeterLevel(2, fLevel));
    // A six-output model has channels 0 to 9, so 11 gives the lowest level.
    EXPECT_EQ(cRav.fGetChannelMeterLevel(11), -200.0F);
    cRav.m_bOnline = false;
}

TEST_F(CRavDeviceDrawingTest, AutomaticNamesFollowTheRoutingModeAndAreSent)
{
    struct Case
    {
        uint32_t ulType;
        uint8_t ucMode;
        std::vector<std::string> vecNames;
    };
    const std::vector<Case> cCases = {
        {RAV_6_OUTPUTS,
         2,
         {"Input A", "Unused", "Unused", "Unused", "Output A", "Output B", "Output C", "Output D", "Output E", "Output F",
          "Output G", "Output H"}},
        {RAV_8_OUTPUTS,
         3,
         {"In Left", "In Right", "Unused", "Unused", "Left LF", "Left LMF", "Left HMF", "Left HF", "Right LF",
          "Right LMF", "Right HMF", "Right HF"}},
        {RAV_8_OUTPUTS,
         4,
         {"Input A", "Input B", "Input C", "Input D", "A LF", "A HF", "B LF", "B HF", "C LF", "C HF", "D LF", "D HF"}},
    };
    for (const Case& cCase : cCases)
    {
        // Each case gets a new device, so neither names nor queued messages carry over.
        CRavDevice& cRav = cAddRav(cCase.ulType);
        cRav.m_cMemoryInfo.ucRoutingMode = cCase.ucMode;
        cRav.vAutoRenameChannels();
        std::vector<std::string> vecNames;
        // All twelve names are compared, also for the six-output model, whose Output G and H are
        // named although it lacks them.
        for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
            vecNames.push_back(cRav.strGetChannelName(ulChannel).m_strString);
        EXPECT_EQ(vecNames, cCase.vecNames) << cCase.ucMode;
        // One message carries all the names.
        EXPECT_EQ(vecQueued(cRav).size(), 1u);
    }
    // An unknown mode leaves the names alone and sends nothing.
    CRavDevice& cRav = cAddRav();
    cRav.m_cMemoryInfo.ucRoutingMode = 8;
    std::strcpy(cRav.m_cMemoryInfo.ucChannelNames[0], "Kick");
    cRav.vAutoRenameChannels();
    EXPECT_EQ(cRav.strGetChannelName(0), "Kick");
    EXPECT_TRUE(vecQueued(cRav).empty());
}

TEST_F(CRavDeviceDrawingTest, GoingOfflineRedrawsTheControlPanelOnlyWhenItIsOpen)
{
    CRavDevice& cRav = cAddRav();
    for (const bool bOpen : {false, true})
    {
        // Opening is simulated by the flag alone; no real window is needed.
        cRav.pcGetControlPanel()->m_bOpenInWindow = bOpen;
        // What adding the device left for the main thread runs first, so only going offline is counted.
        m_cServices.cQueue().ulRunPending();
        m_cServices.cWindow().vClearEvents();
        cRav.vGoOffline();
        // The redraw is passed on through the main thread's queue, so nothing could be counted
        // before this runs.
        m_cServices.cQueue().ulRunPending();
        size_t ulRedraws = 0;
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            ulRedraws += cEvent.ulCode == CORE_MESSAGE_REDRAW_DEVICE_PANEL ? 1 : 0;
        EXPECT_EQ(ulRedraws, bOpen ? 1u : 0u);
    }
    cRav.pcGetControlPanel()->m_bOpenInWindow = false;
}
