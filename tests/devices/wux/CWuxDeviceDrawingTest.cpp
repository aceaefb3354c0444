/*
 * Draws a Wux device into a recording graphics context and compares the recorded calls, so the
 * pictures are checked without a screen. A device from the fixture is first brought into a state,
 * by setting its fields or by passing control messages to its processing objects, and is then
 * asked to draw. The helpers filter the recorded fills and strokes by the colour in force at the
 * time of the call. State has to be set before the drawing call, since the recording holds what
 * was drawn then.
 */
#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "support/CRecordingGraphicsContext.h"

#include <algorithm>

namespace
{
// Fill of a bar's unlit part and of a lamp that is off, so one unlit bar adds three fills of it:
// the bar and its two lamps.
const CDrawColour DARK{0.2, 0.2, 0.2, 1.0};

class CWuxDeviceDrawingTest : public CWuxDeviceFixture
{
protected:
    static size_t ulFills(const CRecordingGraphicsContext& cContext, const CDrawColour& cColour)
    {
        const std::vector<CRecordedCall> vecFills = cContext.vecCallsNamed("fillRect");
        return static_cast<size_t>(std::count_if(vecFills.begin(), vecFills.end(),
                                                 [&](const CRecordedCall& cCall)
                                                 { return cCall.cState.cFillColour == cColour; }));
    }
    static bool bStrokedIn(const CRecordingGraphicsContext& cContext, const CDrawColour& cColour)
    {
        const std::vector<CRecordedCall> vecStrokes = cContext.vecCallsNamed("strokePath");
        return std::any_of(vecStrokes.begin(), vecStrokes.end(),
                           [&](const CRecordedCall& cCall) { return cCall.cState.cStrokeColour == cColour; });
    }
    // The reading travels in m_lValue2, not m_lValue, in hundredths of a dB: -50 is read back
    // further down as -0.5.
    static void vSetLevel(CProcObj& cMeter, int32_t lLevel)
    {
        CControlMessage cLevel;
        cLevel.m_lValueKind = VALUE_GAIN;
        cLevel.m_lValue2 = lLevel;
        cMeter.pcSetParameter(cLevel, false);
    }
};
} // namespace

TEST_F(CWuxDeviceDrawingTest, TheRackTileNamesTheUnitAndItsModel)
{
    CWuxDevice& cDevice = cAddWux();
    cDevice.m_strName = "Stage Left";
    // A null context asks for the height alone; the answer must match that of the drawing call
    // below.
    EXPECT_EQ(cDevice.vDrawRackTile(nullptr, CXPRect{}), 40u);
    CRecordingGraphicsContext cContext;
    EXPECT_EQ(cDevice.vDrawRackTile(&cContext, {0, 0, 200, 40}), 40u);
    std::vector<std::string> vecTexts;
    for (const CRecordedCall& cCall : cContext.vecCallsNamed("text"))
        vecTexts.push_back(cCall.strText);
    EXPECT_EQ(vecTexts, (std::vector<std::string>{"Stage Left", "Wux 88"}));
}

TEST_F(CWuxDeviceDrawingTest, OfflineEveryBarIsDarkInARedFrame)
{
    CWuxDevice& cDevice = cAddWux();
    EXPECT_EQ(cDevice.ulDrawSysMonChannels(nullptr, false, {0, 0}), 250u);
    EXPECT_EQ(cDevice.cGetSysMonTileRect({0, 0, 250, 140}), (CXPRect{20, 10, 216, 110}));
    CRecordingGraphicsContext cContext;
    EXPECT_EQ(cDevice.ulDrawSysMonChannels(&cContext, false, {0, 0}), 250u);
    EXPECT_TRUE(bStrokedIn(cContext, (CDrawColour{160 / 255.0, 0.0, 0.0, 1.0})));
    // Sixteen bars, each unlit with both lamps grey.
    EXPECT_EQ(ulFills(cContext, DARK), 16u * 3);
}

TEST_F(CWuxDeviceDrawingTest, OnlineBarsFollowTheMetersMutesAndTheLimiterLine)
{
    CWuxDevice& cDevice = cAddWux();
    cDevice.m_bOnline = true;
    // Input 1 loud, input 2 loud but muted, output 1 above its threshold line.
    vSetLevel(cDevice.m_cProcObjs.m_acInputs[0].m_cLevelMeter, -50);
    vSetLevel(cDevice.m_cProcObjs.m_acInputs[1].m_cLevelMeter, -50);
    CControlMessage cMute;
    // One mute message serves both input 2 and output 1, as it carries a parameter and a value but
    // sets no channel.
    cMute.m_lParameter = 1;
    cMute.m_lValue = 1;
    cDevice.m_cProcObjs.m_acInputs[1].m_cGain.pcSetParameter(cMute, false);
    cDevice.m_cProcObjs.m_acOutputs[0].m_cGain.pcSetParameter(cMute, false);
    vSetLevel(cDevice.m_cProcObjs.m_acOutputs[0].m_cLevelMeter, 2000);
    float fLevel = 0;
    EXPECT_TRUE(cDevice.bGetChannelMeterLevel(0, fLevel));
    EXPECT_FLOAT_EQ(fLevel, -0.5F);
    // Channel 20 lies past the sixteen channels: the call answers false and still sets the level,
    // to -200, instead of leaving the -0.5 of the call before.
    EXPECT_FALSE(cDevice.bGetChannelMeterLevel(20, fLevel));
    EXPECT_FLOAT_EQ(fLevel, -200.0F);

    CRecordingGraphicsContext cContext;
    const CXPRect cCovered = cDevice.vDrawSysMonMeters(cContext, {0, 0, 250, 140});
    EXPECT_EQ(cCovered, (CXPRect{20, 10, 216, 110}));
    // Input 1 and output 1 fill their bars: no unlit part; their top lamps are red for the alarm and the mute.
    const std::vector<CRecordedCall> vecFills = cContext.vecCallsNamed("fillRect");
    const size_t ulRedLamps =
        static_cast<size_t>(std::count_if(vecFills.begin(), vecFills.end(),
                                          [](const CRecordedCall& cCall) {
                                              return cCall.cState.cFillColour == CDrawColour{1, 0, 0, 1};
                                          }));
    EXPECT_EQ(ulRedLamps, 3u);

    // A module with its ways on outputs 1 and 2 draws two bars at the right of its block; an empty slot none.
    CRecordingGraphicsContext cModule;
    cDevice.m_acModules[5].m_ulNumChannels = 2;
    // Six entries per module; 255 marks an entry without an output.
    cDevice.m_acModules[5].m_aucChannelOutputs = {0, 1, 255, 255, 255, 255};
    EXPECT_EQ(cDevice.cDrawModuleMeters(cModule, {100, 0, 200, 80}, 5), (CXPRect{176, 10, 196, 70}));
    cDevice.m_acModules[6].m_ulNumChannels = 0;
    // The context still holds the bars drawn for slot 5, so the empty slot is judged by its
    // returned rectangle alone.
    EXPECT_EQ(cDevice.cDrawModuleMeters(cModule, {100, 0, 200, 80}, 6), CXPRect());
}
