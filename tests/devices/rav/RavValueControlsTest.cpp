/*
 * Runs value controls against a simulated unit and checks that they show what the unit reports.
 * The unit's image is filled with chosen values, the device reads it on going online, and the core
 * passes the changes to the controls of the registered panel. A later record and a set of meters
 * then arrive without a new read, and the redraw requests and recorded drawing calls are compared
 * with the values sent. The network runs on other threads, so the test waits with bEventually
 * instead of checking at once.
 */
#include "RavSimUnitFixture.h"
#include "controls/CComboBoxControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CKnobControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CoreMessages.h"
#include "panels/CBaseControlPanel.h"
#include "support/CRecordingGraphicsContext.h"

#include <chrono>
#include <gmock/gmock.h>

using namespace std::chrono_literals;

namespace
{
// The value controls of a channel strip, bound to a Rav device's parameters.
class CStripPanel : public CBaseControlPanel
{
public:
    using CBaseControlPanel::CBaseControlPanel;
    CXPString strGetTitle() override { return "Strip"; }
};

// A Rav device online with a simulated unit on loopback, and a panel of value controls bound to it that the
// core keeps up to date.
class RavValueControlsTest : public CRavSimUnitFixture
{
protected:
    RavValueControlsTest() : CRavSimUnitFixture(7) {}

    void SetUp() override
    {
        CRavSimUnitFixture::SetUp();
        m_cCore.vRegisterOpenPanel(&m_cPanel);
    }

    void TearDown() override
    {
        // The core was given the panel's address, so the panel is taken off before the device goes
        // offline and the panel is destroyed.
        m_cCore.vRemoveOpenPanel(&m_cPanel);
        CRavSimUnitFixture::TearDown();
    }

    CControlBinding cBinding(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex = 0,
                             int32_t lSubIndex = 0) const
    {
        return CControlBinding(static_cast<int32_t>(m_pcDevice->m_ulDeviceID), lChannel, lObject, lParameter, lIndex,
                               lSubIndex);
    }

    template <typename T, typename... Args> T& cAdd(Args&&... args)
    {
        // The panel takes over the control, so the returned reference is good only while the panel
        // keeps it.
        return *m_cPanel.pcAddControl(std::make_unique<T>(&m_cPanel, std::forward<Args>(args)...));
    }

    // The rectangles the core asked the panel's window to redraw.
    std::vector<CXPRect> cRedraws()
    {
        // The code and panel are tested before the cast, as std::any_cast throws if the event
        // holds something other than a CXPRect.
        std::vector<CXPRect> cRects;
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            if (cEvent.ulCode == CORE_MESSAGE_REDRAW_PANEL_RECT && cEvent.ulData1 == m_cPanel.ulGetPanelID())
                cRects.push_back(std::any_cast<CXPRect>(cEvent.cData));
        return cRects;
    }

    CStripPanel m_cPanel{&m_cCore};
};
} // namespace

TEST_F(RavValueControlsTest, EveryControlShowsWhatTheUnitReportsAndRefreshesWhenItChanges)
{
    // Gains are in hundredths of a dB, so the range of -10000 to 1500 is -100 to +15 dB.
    CTextControl& cLevel = cAdd<CTextControl>(CXPRect{0, 0, 60, 20}, cBinding(0, CRavDevice::OBJECT_GAIN, 0), -10000,
                                              1500, nullptr, TEXT_STYLE_LEVEL_DECIMAL | TEXT_STYLE_UNITS);
    CTextControl& cDelay =
        cAdd<CTextControl>(CXPRect{0, 30, 60, 50}, cBinding(3, CRavDevice::OBJECT_DELAY, 0), 0, 500000, nullptr, 0);
    CKnobControl& cKnob =
        cAdd<CKnobControl>(CXPRect{0, 60, 40, 100}, nullptr, cBinding(1, CRavDevice::OBJECT_GAIN, 0), 0, -10000, 1500);
    CComboBoxControl& cType =
        cAdd<CComboBoxControl>(CXPRect{0, 110, 100, 130}, cBinding(2, CRavDevice::OBJECT_FILTER, 4, 2), 0xFF811B50, 1);
    for (const auto& [pchName, lType] : {std::pair{"Parametric", 0}, std::pair{"Low Shelf", 1}})
        cType.vAddItem(pchName, lType);
    CEQTypeButtonControl& cTypeButton = cAdd<CEQTypeButtonControl>(
        CXPRect{0, 140, 30, 170}, cBinding(2, CRavDevice::OBJECT_FILTER, 4, 3), nullptr, nullptr, 0xFF811B50, 0x1000);
    CEQButtonControl& cThumbnail = cAdd<CEQButtonControl>(CXPRect{0, 180, 50, 210}, cBinding(-1, 0, 1, 1, 2), nullptr,
                                                          nullptr, 0xFF008000, 0x10001);
    cThumbnail.vSetRect(CXPRect{0, 180, 50, 210});
    for (uint32_t ulBand = 0; ulBand < 6; ++ulBand)
        cThumbnail.vAddCurve(m_pcDevice->pcGetFilterObj(2, ulBand));
    CXoverTypeButtonControl& cHighPass = cAdd<CXoverTypeButtonControl>(
        CXPRect{0, 220, 30, 250}, cBinding(4, CRavDevice::OBJECT_FILTER, 4, 8), nullptr, nullptr, 0xFF811B50, 0x3000);
    CGRMeterControl& cReduction = cAdd<CGRMeterControl>(
        CXPRect{70, 0, 80, 100}, cBinding(1, CRavDevice::OBJECT_GAIN_REDUCTION_METER, 0), 0, 2000);

    // The unit's settings as the device reads them when it goes online.
    CSimRavImage cImage;
    CSimRavImage::CSettingsSet& cCurrent = cImage.cSet(0);
    // The image starts from the device's own copy, so the sections differ from it just in the
    // values written below. The first 12 payload bytes come before the section's data and are left
    // out.
    for (uint32_t ulSection = 0; ulSection < 4; ++ulSection)
    {
        const std::unique_ptr<CCommsMessage> pcMessage = m_pcDevice->pcBuildPresetDataMessage(0, ulSection);
        cCurrent.m_cSections[ulSection].assign(pcMessage->pchGetPayload() + 12,
                                               pcMessage->pchGetPayload() + pcMessage->m_ulPayloadLength);
    }
    std::vector<uint8_t>& achInputs = cCurrent.m_cSections[0];
    vPut(achInputs, CSimRavImage::ulInputOffset(0), static_cast<uint32_t>(-2500));
    vPut(achInputs, CSimRavImage::ulInputOffset(1), static_cast<uint32_t>(-1200));
    // Byte 12 of an input is its mute flag, which the knob on channel 1 shows.
    achInputs[CSimRavImage::ulInputOffset(1) + 12] = 1;
    // Bands take 16 bytes each, from 16 bytes into the input: 16 + 2 * 16 + 4 = 52 is the gain of
    // band 2, and 600 is +6 dB.
    vPut(achInputs, CSimRavImage::ulInputOffset(2) + 16 + 2 * 16 + 4, 600);
    // By the same sum, 16 + 3 * 16 + 13 = 77 is the bypass flag of band 3, the band the type
    // button is bound to.
    achInputs[CSimRavImage::ulInputOffset(2) + 16 + 3 * 16 + 13] = 1;
    // The delay is in microseconds, so 2000 shows as 2.000ms.
    vPut(achInputs, CSimRavImage::ulInputOffset(3) + 136, 2000);
    // The image must be in the unit before the device goes online, because the read takes its
    // values from there.
    m_pcRav->vSetImage(cImage);
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    ASSERT_TRUE(bEventually(
        [&]
        {
            return cLevel.strFormatValue() == "-25.0 dB" && cDelay.strFormatValue() == "2.000ms" &&
                   cKnob.bIsMuted() && cTypeButton.bIsBandBypassed();
        }));
    EXPECT_EQ(cDelay.strFormatValue(), "2.000ms");
    EXPECT_TRUE(cKnob.bIsMuted());
    EXPECT_EQ(cKnob.fGetValueAngle(), 150.0f);
    EXPECT_TRUE(cTypeButton.bIsBandBypassed());

    // A level the unit reports later reaches the field, and its window is asked to redraw it. The read is over
    // first, so that no redraw of its last records is taken for this one.
    ASSERT_TRUE(bEventually(
        [&]
        {
            std::lock_guard cLock(m_pcDevice->m_cMutex);
            return !m_pcDevice->m_pcOutstandingMessage && m_pcDevice->m_cMessageQueue.empty();
        }));
    // Updates already posted run now, so that the redraws they ask for are among the events
    // cleared next.
    m_cServices.cQueue().ulRunPending();
    m_cServices.cWindow().vClearEvents();
    vPut(cImage.cSet(0).m_cSections[0], CSimRavImage::ulInputOffset(0), static_cast<uint32_t>(-3000));
    m_pcRav->vSetImage(cImage);
    m_pcRav->vSendChannelRecord(cApplication(), 0);
    ASSERT_TRUE(bEventually([&] { return cLevel.strFormatValue() == "-30.0 dB"; }));
    // The redraw may be asked for after the value has changed, so it gets a wait of its own.
    ASSERT_TRUE(bEventually([&] { return !cRedraws().empty(); }));
    EXPECT_EQ(cRedraws()[0], cLevel.cGetDrawRect());

    // The EQ band's gain shows in the thumbnail, and the combo, type button and crossover show their types.
    CRecordingGraphicsContext cContext;
    m_cPanel.vDraw(cContext, CXPRect{0, 0, 200, 260});
    std::vector<std::string> vecTexts;
    for (const CRecordedCall& cCall : cContext.vecCallsNamed("text"))
        vecTexts.push_back(cCall.strText);
    EXPECT_THAT(vecTexts, testing::IsSupersetOf({"-30.0 dB", "2.000ms", "Parametric"}));
    EXPECT_EQ(cHighPass.cGetEntries().size(), 9u);
    // y grows downwards, so the curve's highest point is the smallest y among the lines inside the
    // thumbnail. If no line is drawn there, the start value of 1e9 makes the check fail. A peak of
    // 6 dB is 4.33 pixels high and is due at about 191.2.
    double dHighest = 1e9;
    for (const CRecordedCall& cCall : cContext.vecCalls())
        if (cCall.strName == "lineTo" && cCall.vecNumbers[0] > 0 && cCall.vecNumbers[0] < 50 &&
            cCall.vecNumbers[1] > 180 && cCall.vecNumbers[1] < 210)
            dHighest = std::min(dHighest, cCall.vecNumbers[1]);
    // +6 dB at 26/36 pixels a dB above the 0 dB line at 195.5.
    EXPECT_NEAR(dHighest, 195.5 - 6 * 26.0 / 36.0, 0.5);

    // Gain reduction arrives with the meters.
    std::vector<uint32_t> aulWords(56, 0);
    // Word 5 is the one meter word that isn't zero, so it alone can move the reduction meter of
    // channel 1.
    aulWords[5] = 0x400000;
    m_pcRav->vSendMeters(cApplication(), aulWords);
    EXPECT_TRUE(bEventually([&] { return cReduction.fGetLevelFraction() > 0.0f; }));
}
