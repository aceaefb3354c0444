/*
 * Draws Mok devices into a recording graphics context and checks the recorded calls instead of
 * pixels. One test covers the rack row over several type codes, the other the monitor tile,
 * offline and then online. Meter and mute states are put straight into the device's blocks, and
 * counting fills by colour shows what the drawing made of them.
 */
#include "MokDeviceFixture.h"
#include "support/CRecordingGraphicsContext.h"

#include <algorithm>

namespace
{
class CMokDeviceDrawingTest : public CMokDeviceFixture
{
protected:
    // Counts rectangles by the fill colour recorded with each call, so a rectangle painted over by
    // a later one still counts.
    static size_t ulFills(const CRecordingGraphicsContext& cContext, const CDrawColour& cColour)
    {
        const std::vector<CRecordedCall> vecFills = cContext.vecCallsNamed("fillRect");
        return static_cast<size_t>(std::count_if(vecFills.begin(), vecFills.end(),
                                                 [&](const CRecordedCall& cCall)
                                                 { return cCall.cState.cFillColour == cColour; }));
    }

    static constexpr CDrawColour DARK{0.2, 0.2, 0.2, 1.0};
    static constexpr CDrawColour RED{1.0, 0.0, 0.0, 1.0};
};
} // namespace

TEST_F(CMokDeviceDrawingTest, TheRackRowTakesItsBrandsBackground)
{
    // Per type code: whether the row has a background, and its outer colour.
    const std::vector<std::pair<uint32_t, std::vector<CDrawColour>>> cCases = {
        {235, {}},
        {241, {}},
        {301, {{0.2, 0.2, 0.2, 1.0}}},
        {302, {{0.08, 0.08, 0.08, 1.0}}},
        {305, {{0.39, 0.08, 0.24, 1.0}}},
        {315, {{0.39, 0.0, 0.39, 1.0}}},
        {321, {{0.15, 0.22, 0.21, 1.0}}},
    };
    for (const auto& [ulType, vecOuter] : cCases)
    {
        CMokDevice& cDevice = cAddMok(ulType);
        // Without a context nothing can be drawn, yet the row height must come back the same as in
        // the drawing call below.
        EXPECT_EQ(cDevice.vDrawRackTile(nullptr, CXPRect{}), 40u);
        CRecordingGraphicsContext cContext;
        EXPECT_EQ(cDevice.vDrawRackTile(&cContext, {0, 0, 200, 40}), 40u);
        const std::vector<CRecordedCall> vecGradients = cContext.vecCallsNamed("linearGradient");
        // An ASSERT, because the first gradient is indexed next and a missing one must end the
        // test before that.
        ASSERT_EQ(vecGradients.size(), vecOuter.size()) << ulType;
        if (!vecOuter.empty())
        {
            EXPECT_EQ(vecGradients[0].vecStops.front().cColour, vecOuter[0]) << ulType;
        }
        const std::vector<CRecordedCall> vecTexts = cContext.vecCallsNamed("text");
        EXPECT_TRUE(std::any_of(vecTexts.begin(), vecTexts.end(),
                                [&](const CRecordedCall& cCall) { return cCall.strText == cDevice.m_strName; }));
    }
}

TEST_F(CMokDeviceDrawingTest, TheMonitorTileShowsFourInputAndEightOutputMeters)
{
    CMokDevice& cDevice = cAddMok();
    EXPECT_EQ(cDevice.ulDrawSysMonChannels(nullptr, false, {}), 202u);
    EXPECT_EQ(cDevice.cGetSysMonTileRect({0, 0, 202, 140}), (CXPRect{20, 10, 168, 110}));
    // Offline: every bar unlit with grey caps, but the red limit cap of a muted input.
    vSetBlock(cDevice.m_cProcObjs.m_acChannelGain[2], 1, VALUE_FLAG, 1);
    CRecordingGraphicsContext cOffline;
    EXPECT_EQ(cDevice.ulDrawSysMonChannels(&cOffline, true, {0, 0}), 202u);
    // Twelve channels give three fills each, 36 in all. The muted input's limit cap is red instead
    // of grey, which leaves 35 dark ones and one red.
    EXPECT_EQ(ulFills(cOffline, DARK), 12u * 3 - 1);
    EXPECT_EQ(ulFills(cOffline, RED), 1u);

    // Online: an input at -0.5 dB is over, with a red limit cap; one at -1.5 dB is not.
    cDevice.m_bOnline = true;
    // The mute has to go first, or its red cap would be counted along with the one the level
    // causes.
    vSetBlock(cDevice.m_cProcObjs.m_acChannelGain[2], 1, VALUE_FLAG, 0);
    // Levels are held in hundredths of a dB: -50 reads back as -0.5 below.
    vSetBlock(cDevice.m_cProcObjs.m_acLevelMeter[0], 0, VALUE_GAIN, -50);
    vSetBlock(cDevice.m_cProcObjs.m_acLevelMeter[1], 0, VALUE_GAIN, -150);
    float fLevel = 0.0F;
    EXPECT_TRUE(cDevice.bGetChannelMeterLevel(0, fLevel));
    EXPECT_FLOAT_EQ(fLevel, -0.5F);
    EXPECT_FALSE(cDevice.bGetChannelMeterLevel(1, fLevel));
    CRecordingGraphicsContext cOnline;
    cDevice.vDrawSysMonMeters(cOnline, {0, 0, 202, 140});
    EXPECT_EQ(ulFills(cOnline, RED), 1u);
    cDevice.m_bOnline = false;
}
