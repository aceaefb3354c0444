/*
 * Checks what a Tarsk device paints by letting it draw into a context that records the calls. A
 * test puts the device into a state by setting its fields or dispatching an edit, draws a tile,
 * and then searches the recorded calls by name, colour or text. A context keeps all its calls, so
 * each drawing that is checked gets a fresh one. The meter test builds up its state in steps, from
 * offline through the fire-alarm mute to a lit bar, so the order of its blocks matters.
 */
#include "devices/tarsk/CTarskDevice.h"

#include "TarskDeviceFixture.h"
#include "support/CRecordingGraphicsContext.h"

#include <algorithm>

namespace
{
class CTarskDeviceDrawingTest : public CTarskDeviceFixture
{
protected:
    // The fills of one colour among the calls.
    static size_t ulFills(const CRecordingGraphicsContext& cContext, const CDrawColour& cColour)
    {
        // The colour is the fill colour in force when the rectangle was drawn, and it must match
        // exactly.
        const std::vector<CRecordedCall> vecFills = cContext.vecCallsNamed("fillRect");
        return static_cast<size_t>(std::count_if(vecFills.begin(), vecFills.end(),
                                                 [&](const CRecordedCall& cCall)
                                                 { return cCall.cState.cFillColour == cColour; }));
    }

    static bool bHasText(const CRecordingGraphicsContext& cContext, const std::string& strText)
    {
        // The whole text must match, so a label that merely contains strText does not count.
        const std::vector<CRecordedCall> vecTexts = cContext.vecCallsNamed("text");
        return std::any_of(vecTexts.begin(), vecTexts.end(),
                           [&](const CRecordedCall& cCall) { return cCall.strText == strText; });
    }

    static bool bStrokedIn(const CRecordingGraphicsContext& cContext, const CDrawColour& cColour)
    {
        const std::vector<CRecordedCall> vecStrokes = cContext.vecCallsNamed("strokePath");
        return std::any_of(vecStrokes.begin(), vecStrokes.end(),
                           [&](const CRecordedCall& cCall) { return cCall.cState.cStrokeColour == cColour; });
    }

    // Compared with == against what the device draws, so a change of shade in the drawing code has
    // to be made here as well.
    static constexpr CDrawColour DARK{0.2, 0.2, 0.2, 1.0};
    static constexpr CDrawColour YELLOW{1.0, 1.0, 0.0, 1.0};
    static constexpr CDrawColour RED{1.0, 0.0, 0.0, 1.0};
    static constexpr CDrawColour GREEN{0.0, 0.9, 0.0, 1.0};
};
} // namespace

TEST_F(CTarskDeviceDrawingTest, TheRackTileNamesTheUnitAndItsModel)
{
    CTarskDevice& cDevice = cAddTarsk();
    // With no context the call still gives the tile's height, the same 40 it returns when it
    // draws.
    EXPECT_EQ(cDevice.vDrawRackTile(nullptr, CXPRect{}), 40u);
    CRecordingGraphicsContext cContext;
    EXPECT_EQ(cDevice.vDrawRackTile(&cContext, {0, 0, 200, 40}), 40u);
    EXPECT_TRUE(bHasText(cContext, "Device 1"));
    const std::vector<CRecordedCall> vecTexts = cContext.vecCallsNamed("text");
    const auto itModel = std::find_if(vecTexts.begin(), vecTexts.end(),
                                      [](const CRecordedCall& cCall) { return cCall.strText == "Tarsk"; });
    // This has to stop the test on failure, because the iterator is dereferenced on the next line.
    ASSERT_NE(itModel, vecTexts.end());
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ(itModel->cColour, (CDrawColour{0.0, 156 / 255.0, 190 / 255.0, 1.0}));
    // Offline there is no warning icon, whatever the firmware.
    cDevice.m_cDeviceInfo.ulFirmwareVersion = 1;
    CRecordingGraphicsContext cOffline;
    cDevice.vDrawRackTile(&cOffline, {0, 0, 200, 40});
    const std::vector<CRecordedCall> vecImages = cOffline.vecCallsNamed("drawImage");
    EXPECT_TRUE(std::none_of(vecImages.begin(), vecImages.end(),
                             [](const CRecordedCall& cCall) { return cCall.strText == "WarningIcon"; }));
}

TEST_F(CTarskDeviceDrawingTest, TheMonitorTileShowsSixteenMetersTheirStatesAndTheConnection)
{
    CTarskDevice& cDevice = cAddTarsk();
    EXPECT_EQ(cDevice.ulDrawSysMonChannels(nullptr, false, {}), 250u);
    EXPECT_EQ(cDevice.cGetSysMonTileRect({0, 0, 250, 140}), (CXPRect{20, 10, 216, 110}));
    // Offline: every bar unlit, no cap lit but the limit caps of muted outputs, a red frame.
    vDispatch(cEdit(cDevice, 4, 0, 1, 0, 0, VALUE_FLAG, 1));
    CRecordingGraphicsContext cOffline;
    EXPECT_EQ(cDevice.ulDrawSysMonChannels(&cOffline, false, {0, 0}), 250u);
    // Sixteen outputs with a bar, a signal cap and a limit cap make 48 fills. Output 4 is muted,
    // so its limit cap is red and 47 dark ones remain.
    EXPECT_EQ(ulFills(cOffline, DARK), 16u * 3 - 1);
    EXPECT_EQ(ulFills(cOffline, RED), 1u);
    EXPECT_TRUE(bStrokedIn(cOffline, {160 / 255.0, 0.0, 0.0, 1.0}));
    EXPECT_TRUE(bHasText(cOffline, "-30"));
    // Starts at a value other than the expected one, which shows that the call writes -200 even
    // though it returns false.
    float fLevel = 0.0F;
    EXPECT_FALSE(cDevice.bGetChannelMeterLevel(0, fLevel));
    EXPECT_EQ(fLevel, -200.0F);

    // Online with the fire-alarm mute: every bar unlit, every signal cap yellow, every limit cap red.
    cDevice.m_bOnline = true;
    cDevice.m_ulFireAlarmMute = 1;
    CRecordingGraphicsContext cAlarm;
    // Draws the meters directly. The 48 fills now split evenly: 16 yellow signal caps, 16 red
    // limit caps and 16 dark bars.
    const CXPRect cCovered = cDevice.vDrawSysMonMeters(cAlarm, {0, 0, 250, 140});
    EXPECT_EQ(cCovered, (CXPRect{20, 10, 208, 110}));
    EXPECT_EQ(ulFills(cAlarm, YELLOW), 16u);
    EXPECT_EQ(ulFills(cAlarm, RED), 16u);
    EXPECT_EQ(ulFills(cAlarm, DARK), 16u);

    // A level at the top of the range lights the whole bar and its signal cap.
    cDevice.m_ulFireAlarmMute = 0;
    // The mute must be cleared first, since under it all bars stay unlit. The edit then gives
    // output 0 a level of 0, the top of the range.
    vDispatch(cEdit(cDevice, 0, 7, 0, 0, 0, VALUE_GAIN, 0));
    CRecordingGraphicsContext cLit;
    cDevice.vDrawSysMonMeters(cLit, {0, 0, 250, 140});
    // The green fill is the signal cap and the one gradient is the lit bar. The other fifteen
    // outputs were given no level and add neither.
    EXPECT_EQ(ulFills(cLit, GREEN), 1u);
    EXPECT_EQ(cLit.vecCallsNamed("linearGradient").size(), 1u);
    EXPECT_TRUE(cDevice.bGetChannelMeterLevel(0, fLevel));
    EXPECT_EQ(fLevel, 0.0F);
    // The online flag was set by hand, so it is put back before the fixture takes the device down.
    cDevice.m_bOnline = false;
}

TEST_F(CTarskDeviceDrawingTest, GoingOfflineEndsTheFireAlarmMuteTheUnitReported)
{
    CTarskDevice& cDevice = cAddTarsk();
    cDevice.m_ulFireAlarmMute = 1;
    // The mute is a state the unit reports, so it must not outlive the connection. The field
    // itself is checked first, then the drawing.
    cDevice.vGoOffline();
    EXPECT_EQ(cDevice.m_ulFireAlarmMute, 0u);
    CRecordingGraphicsContext cContext;
    cDevice.vDrawSysMonMeters(cContext, {0, 0, 250, 140});
    EXPECT_EQ(ulFills(cContext, YELLOW), 0u);
}
