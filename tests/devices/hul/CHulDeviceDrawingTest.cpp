/*
 * Checks what a Hul device draws in the system monitor and the rack by letting it paint into a
 * context that records its calls, then searching the record for fills, strokes, gradients and
 * texts. Passing a null context instead makes the drawing methods report their size without
 * painting. Levels reach the meters as dispatched edits, and the online flag is set by hand, so no
 * unit is needed.
 */
#include "devices/hul/HulDeviceFixture.h"
#include "support/CRecordingGraphicsContext.h"

#include <algorithm>
#include <string>

namespace
{
using CHulDeviceDrawingTest = CHulDeviceFixture;

// Matches position, size and the fill colour in force at the time of the call. Numbers are
// compared exactly, which works because the expected coordinates are whole numbers. Further fills
// over the same area do not matter.
bool bHasFill(const CRecordingGraphicsContext& cContext, const CDrawRect& cRect, const CDrawColour& cColour)
{
    for (const CRecordedCall& cCall : cContext.vecCallsNamed("fillRect"))
        if (cCall.vecNumbers == std::vector<double>{cRect.dX, cRect.dY, cRect.dWidth, cRect.dHeight} &&
            cCall.cState.cFillColour == cColour)
            return true;
    return false;
}
} // namespace

TEST_F(CHulDeviceDrawingTest, TheMonitorColumnAndItsMetersAreSizedByTheChannelCount)
{
    struct Case
    {
        uint32_t ulType;
        uint32_t ulWidth;
        int32_t lMetersRight;
    };
    // Model 226 is 24 wider than 203, room for two more meters at a spacing of 12: 130 - 106 = 24,
    // and likewise 96 - 72 = 24.
    for (const Case& cCase : {Case{226, 130, 96}, Case{203, 106, 72}})
    {
        CHulDevice& cDevice = cAddHul(cCase.ulType);
        EXPECT_EQ(cDevice.ulDrawSysMonChannels(nullptr, false, {}), cCase.ulWidth) << cCase.ulType;
        // The meters sit at a fixed offset from the tile's corner: left 100 + 20, top 50 + 10,
        // bottom 50 + 110. The right edge follows from the channel count and not from the tile's
        // own width.
        EXPECT_EQ(cDevice.cGetSysMonTileRect({100, 50, 300, 190}), (CXPRect{120, 60, 100 + cCase.lMetersRight, 160}))
            << cCase.ulType;
        EXPECT_EQ(cDevice.vDrawRackTile(nullptr, {0, 0, 200, 40}), 40u);
    }
}

TEST_F(CHulDeviceDrawingTest, AnOfflineColumnShowsDarkInputsOutputsFromTheFloorAndARedFrame)
{
    CHulDevice& cDevice = cAddHul(226);
    EXPECT_EQ(cDevice.fGetChannelLevel(0), -200.0F);
    CRecordingGraphicsContext cContext;
    EXPECT_EQ(cDevice.ulDrawSysMonChannels(&cContext, false, {0, 0}), 130u);
    // Bars run from 10 to 110; their bodies from 18 to 102. An input at -60 dB is dark all the way.
    const CDrawColour cDark{0.2, 0.2, 0.2, 1.0};
    // Bars are 8 wide and start 12 apart; the first output bar at 52 follows after a wider gap.
    // The height of 84 is 102 - 18.
    for (double dLeft : {20.0, 32.0})
        EXPECT_TRUE(bHasFill(cContext, {dLeft, 18, 8, 84}, cDark)) << dLeft;
    // An output reads -200 dB against a top at its limiter mark: dark too.
    EXPECT_TRUE(bHasFill(cContext, {52, 18, 8, 84}, cDark));
    EXPECT_EQ(cContext.ulCountNamed("linearGradient"), 0u);
    const std::vector<std::string> vecTexts = cContext.vecTexts();
    EXPECT_EQ(std::count(vecTexts.begin(), vecTexts.end(), "-40"), 1);
    EXPECT_EQ(vecTexts.back(), "Device 1");
    bool bRedFrame = false;
    // Width and colour must belong to the same stroke, so both are tested within one call.
    for (const CRecordedCall& cCall : cContext.vecCallsNamed("strokePath"))
        bRedFrame |= cCall.cState.dLineWidth == 4.0 && cCall.cState.cStrokeColour == CDrawColour{160 / 255.0, 0, 0, 1};
    EXPECT_TRUE(bRedFrame);
}

TEST_F(CHulDeviceDrawingTest, AnInputOverOneDecibelBelowTheTopLightsItsOverLampAndAMuteDarkensIt)
{
    CHulDevice& cDevice = cAddHul(226);
    cDevice.m_bOnline = true;
    // The value is in hundredths of a decibel: -50 is read back as -0.5, which lies above the -1
    // dB where the lamp lights.
    vDispatch(cEdit(cDevice, 0, CHulDevice::OBJECT_LEVEL_METER, 0, 0, 0, VALUE_GAIN, -50));
    vDispatch(cEdit(cDevice, 1, CHulDevice::OBJECT_LEVEL_METER, 0, 0, 0, VALUE_GAIN, -50));
    vDispatch(cEdit(cDevice, 1, CHulDevice::OBJECT_GAIN, 1, 0, 0, VALUE_FLAG, 1));
    float fLevel = 0;
    EXPECT_TRUE(cDevice.bGetChannelMeterLevel(0, fLevel));
    EXPECT_EQ(fLevel, -0.5F);
    // This model has channels 0 to 5, so channel 7 is out of range and gives 0.
    EXPECT_EQ(cDevice.fGetChannelLevel(7), 0.0F);
    CRecordingGraphicsContext cContext;
    cDevice.vDrawSysMonMeters(cContext, {0, 0, 130, 140});
    const CDrawColour cRed{1, 0, 0, 1};
    const CDrawColour cDark{0.2, 0.2, 0.2, 1.0};
    EXPECT_TRUE(bHasFill(cContext, {20, 10, 8, 4}, cRed));
    EXPECT_FALSE(bHasFill(cContext, {20, 18, 8, 84}, cDark));
    // The muted input has the same level, and its lamp still lights. Muting darkens the body of
    // the bar alone.
    EXPECT_TRUE(bHasFill(cContext, {32, 10, 8, 4}, cRed));
    EXPECT_TRUE(bHasFill(cContext, {32, 18, 8, 84}, cDark));
    // The flag was set without a connection, so it is put back before the fixture tears down.
    cDevice.m_bOnline = false;
}

TEST_F(CHulDeviceDrawingTest, TheRackTileDrawsTheModelsBackgroundNameAndCaption)
{
    struct Case
    {
        uint32_t ulType;
        double dMiddleRed;
        const char* pchCaption;
    };
    for (const Case& cCase :
         {Case{203, 0.51, "Qov Hul 203"}, Case{205, 0.51, "Device 1"}, Case{226, 0.16, "Kob Hul 226"}})
    {
        // A new file removes the previous case's device, so each new one is named "Device 1"
        // again, as the expected texts require.
        m_cCore.vNewFile(false);
        CHulDevice& cDevice = cAddHul(cCase.ulType);
        CRecordingGraphicsContext cContext;
        EXPECT_EQ(cDevice.vDrawRackTile(&cContext, {0, 0, 200, 40}), 40u);
        const std::vector<CRecordedCall> vecGradients = cContext.vecCallsNamed("linearGradient");
        ASSERT_FALSE(vecGradients.empty()) << cCase.ulType;
        // Fatal, as the next line reads the middle of the three stops.
        ASSERT_EQ(vecGradients[0].vecStops.size(), 3u);
        EXPECT_EQ(vecGradients[0].vecStops[1].cColour.dRed, cCase.dMiddleRed) << cCase.ulType;
        EXPECT_EQ(cContext.vecTexts(), (std::vector<std::string>{"Device 1", cCase.pchCaption})) << cCase.ulType;
    }
}

TEST_F(CHulDeviceDrawingTest, TheWarningIconLivesAsLongAsAnyHulDevice)
{
    {
        // The devices are built on the stack, so their scopes decide when each one goes. The icon
        // is shared by the class: the end of the second device leaves it, and the end of the last
        // releases it. The fixture must not hold a Hul device here, or the null check would fail.
        CHulDevice cFirst(&m_cCore, 203, 90, "One", MACAddress{});
        EXPECT_NE(CHulDevice::pcGetWarningIcon(), nullptr);
        {
            CHulDevice cSecond(&m_cCore, 226, 91, "Two", MACAddress{});
        }
        EXPECT_NE(CHulDevice::pcGetWarningIcon(), nullptr);
    }
    EXPECT_EQ(CHulDevice::pcGetWarningIcon(), nullptr);
    // A device made after the release has to bring the icon back, so releasing it is not final.
    CHulDevice cAgain(&m_cCore, 203, 92, "Again", MACAddress{});
    EXPECT_NE(CHulDevice::pcGetWarningIcon(), nullptr);
}
