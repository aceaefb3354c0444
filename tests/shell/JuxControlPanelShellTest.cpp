#include "ShellUnitTypes.h"
#include "UnitShellFixture.h"
#include "controls/CButtonControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CKnobControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CTextControl.h"
#include "core/CoreMethods.h"
#include "devices/CommsMessageIDs.h"
#include "devices/jux/CJuxDevice.h"
#include "devsim/CSimJuxUnit.h"
#include "panels/jux/CJuxControlPanel.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <array>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// A Jux unit on loopback, found by the running program and opened from the sidebar as a user would.
class JuxControlPanelShellTest : public CFamilyUnitShellFixture<CJuxDevice, CSimJuxUnit>
{
protected:
    JuxControlPanelShellTest() : CFamilyUnitShellFixture(JUX_TYPE) {}

    void SetUp() override
    {
        CFamilyUnitShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pcPanel = dynamic_cast<CJuxControlPanel*>(pcDevice()->pcGetControlPanel());
        ASSERT_NE(m_pcPanel, nullptr);
        m_pcView = pcOpenEditorFromSidebar(*pcDevice());
        ASSERT_NE(m_pcView, nullptr);
    }

    // The unit's editor and the view of its window.
    CJuxControlPanel* m_pcPanel = nullptr;
    QWidget* m_pcView = nullptr;
};
} // namespace

TEST_F(JuxControlPanelShellTest, TheEditorOpensByDoubleClickWalksItsTabsAndEditsTheUnitWithUndo)
{
    CJuxDevice& cDevice = *pcDevice();
    CJuxControlPanel* pcPanel = m_pcPanel;
    QWidget& cView = *m_pcView;

    // Every tab of an eight-input unit shows its page.
    const std::vector<std::pair<CButtonControl*, uint32_t>> vecTabs = {
        {pcPanel->m_pcOutputsTab, CJuxControlPanel::PAGE_OUTPUTS},
        {pcPanel->m_pcEQTab, CJuxControlPanel::PAGE_EQ},
        {pcPanel->m_pcDEQTab, CJuxControlPanel::PAGE_DEQ},
        {pcPanel->m_pcNetworkInTab, CJuxControlPanel::PAGE_NETWORK_IN},
        {pcPanel->m_pcNetworkOutTab, CJuxControlPanel::PAGE_NETWORK_OUT},
        {pcPanel->m_pcSystemTab, CJuxControlPanel::PAGE_SYSTEM},
        {pcPanel->m_pcPresetsTab, CJuxControlPanel::PAGE_PRESETS},
        {pcPanel->m_pcInputsTab, CJuxControlPanel::PAGE_INPUTS},
        {pcPanel->m_pcMatrixTab, CJuxControlPanel::PAGE_MATRIX}};
    for (const auto& [pcTab, ulPage] : vecTabs)
    {
        ASSERT_TRUE(pcTab->bIsVisible()) << ulPage;
        vClick(cView, cMiddle(pcTab->m_cRect));
        ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == ulPage; })) << ulPage;
    }

    // Input 1's crosspoint into output 2, dragged down with the mouse on the matrix page, reaches the unit.
    CKnobControl& cKnob = *pcPanel->m_pcMatrixKnob[0][1];
    ASSERT_TRUE(cKnob.bIsVisible());
    const int32_t lLevelBefore = lValue(cKnob.m_cBinding);
    m_cFleet.cUnit(0).vClearReceived();
    const QPoint cKnobMiddle = cMiddle(cKnob.m_cRect);
    vMouse(cView, QEvent::MouseMove, cKnobMiddle, Qt::NoButton);
    vMouse(cView, QEvent::MouseButtonPress, cKnobMiddle, Qt::LeftButton);
    vMouse(cView, QEvent::MouseMove, cKnobMiddle + QPoint(0, 40), Qt::LeftButton);
    vMouse(cView, QEvent::MouseButtonRelease, cKnobMiddle + QPoint(0, 40), Qt::NoButton);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitReceived(9, CJuxDevice::OBJECT_LOCAL_MATRIX) && bIdle(); }));
    EXPECT_LT(lValue(cKnob.m_cBinding), lLevelBefore);

    // A compressor threshold typed into input 2's field on the inputs page reaches the unit; undo takes it back.
    vClick(cView, cMiddle(pcPanel->m_pcInputsTab->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == CJuxControlPanel::PAGE_INPUTS; }));
    CTextControl& cThreshold = *pcPanel->m_pcInputCompFields[1][CJuxControlPanel::COMP_THRESHOLD];
    const int32_t lThresholdBefore = lValue(cThreshold.m_cBinding);
    ASSERT_NE(lThresholdBefore, -1000);
    m_cFleet.cUnit(0).vClearReceived();
    const QPoint cField = cMiddle(cThreshold.m_cRect);
    vMouse(cView, QEvent::MouseMove, cField, Qt::NoButton);
    vDoubleClick(cView, cField);
    vTypeIntoField(cView, "-10");
    ASSERT_TRUE(bProcessEventsUntil(
        [&] {
            return lValue(cThreshold.m_cBinding) == -1000 && bUnitReceived(1, CJuxDevice::OBJECT_COMPRESSOR) && bIdle();
        }));
    m_cFleet.cUnit(0).vClearReceived();
    vClickToolbar(CORE_METHOD_UNDO);
    ASSERT_TRUE(bProcessEventsUntil(
        [&]
        {
            return lValue(cThreshold.m_cBinding) == lThresholdBefore &&
                   bUnitReceived(1, CJuxDevice::OBJECT_COMPRESSOR) && bIdle();
        }));

    // The presets page stores the current settings into the slot picked in its list.
    vClick(cView, cMiddle(pcPanel->m_pcPresetsTab->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == CJuxControlPanel::PAGE_PRESETS; }));
    CMokPresetControl& cList = *pcPanel->pcGetPresetList();
    vClick(cView, cMiddle(cList.cGetRowRect(4)));
    m_cFleet.cUnit(0).vClearReceived();
    vClick(cView, cMiddle(pcPanel->m_cPresets.pcStore->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return bUnitWasAsked(STORE_PRESET) && bIdle(); }));
    // The fifth slot, numbered from 1, is the current preset now.
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset & 0x7F, 5);
}

TEST_F(JuxControlPanelShellTest, TheDEQTabPressedOverAnInputsEQEditsThatInputAtTheUnit)
{
    CJuxControlPanel* pcPanel = m_pcPanel;
    QWidget& cView = *m_pcView;

    // Input 4's EQ thumbnail on the inputs page opens its EQ; the DEQ tab then shows input 4's dynamic EQ.
    CButtonControl& cThumb = *pcPanel->m_acStrips[3].pcThumb;
    ASSERT_TRUE(cThumb.bIsVisible());
    vClick(cView, cMiddle(cThumb.m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == CJuxControlPanel::PAGE_EQ; }));
    vClick(cView, cMiddle(pcPanel->m_pcDEQTab->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == CJuxControlPanel::PAGE_DEQ; }));

    // Band 2's gain typed into its field reaches the unit as input 4's dynamic-EQ band: {u32 band, i32 gain, ...}.
    CBaseControl& cGain = *pcPanel->m_pcDEQBandControls[CJuxControlPanel::DEQ_GAIN][1];
    ASSERT_TRUE(cGain.bIsVisible());
    m_cFleet.cUnit(0).vClearReceived();
    const QPoint cField = cMiddle(cGain.m_cRect);
    vMouse(cView, QEvent::MouseMove, cField, Qt::NoButton);
    vDoubleClick(cView, cField);
    vTypeIntoField(cView, "15");
    const auto bInput4TookBand2 = [this]
    {
        for (const CSimDatagram& cDatagram : m_cFleet.cUnit(0).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
            {
                std::array<int32_t, 2> alBandAndGain{};
                if (cRecord.m_lChannel != 3 || cRecord.m_ulBlock != CJuxDevice::OBJECT_DEQ ||
                    cRecord.m_achPayload.size() < sizeof(alBandAndGain))
                    continue;
                std::memcpy(alBandAndGain.data(), cRecord.m_achPayload.data(), sizeof(alBandAndGain));
                if (alBandAndGain == std::array<int32_t, 2>{1, 1500})
                    return true;
            }
        return false;
    };
    ASSERT_TRUE(bProcessEventsUntil([&] { return bInput4TookBand2() && bIdle(); }));
    EXPECT_FALSE(bUnitReceived(0, CJuxDevice::OBJECT_DEQ));
}

TEST_F(JuxControlPanelShellTest, AnOutputsBandGainLockedInAPresetFileRefusesALockedSaveOnceOpened)
{
    CJuxDevice& cDevice = *pcDevice();
    QWidget& cView = *m_pcView;
    ASSERT_TRUE(bProcessEventsUntil([this] { return bIdle(); }));
    vClick(cView, cMiddle(m_pcPanel->m_pcPresetsTab->m_cRect));
    ASSERT_TRUE(
        bProcessEventsUntil([this] { return m_pcPanel->ulGetCurrentPage() == CJuxControlPanel::PAGE_PRESETS; }));
    const CPresetsPage& cPage = m_pcPanel->m_cPresets;
    const auto fnBandGainLock = [&cDevice]
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        return cDevice.m_cProcObjs.m_acOutputGain2[0].ucGetLockByte();
    };

    // With Shift held the locked-preset window locks output 1's band gain, then the file is saved. The unit reports
    // link masks without the outputs' own bits: output 1 is still its own group.
    const std::string strFile = strMakeTestFolder("juxlocked") + "/Hall.pelmolpre";
    vWhenModalsShown({[](QWidget* pcDialog)
                      {
                          auto* pcBandGain = pcDialog->findChild<QCheckBox*>("lockBandGainButton");
                          auto* pcPassword = pcDialog->findChild<QLineEdit*>("passwordTextField");
                          ASSERT_TRUE(pcBandGain != nullptr && pcPassword != nullptr);
                          pcBandGain->click();
                          pcPassword->setText("opera");
                          pcFindButton(pcDialog, "Save")->click();
                      },
                      fnEndFilePanel(strFile)});
    vClick(cView, cMiddle(cPage.pcSavePresetFile->m_cRect), Qt::ShiftModifier);
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strFile); }));
    EXPECT_EQ(fnBandGainLock(), 0);

    // Opened without Shift the file keeps that lock, and the settings that carry it cannot be locked again.
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cView, cMiddle(cPage.pcOpenPresetFile->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnBandGainLock() == 0x01 && bIdle(); }));
    QString strRefusal;
    vWhenModalShown(fnEndMessageBox("OK", nullptr, &strRefusal));
    vClick(cView, cMiddle(cPage.pcSavePresetFile->m_cRect), Qt::ShiftModifier);
    ASSERT_TRUE(bProcessEventsUntil([&] { return !strRefusal.isEmpty(); }));
    EXPECT_EQ(strRefusal.toStdString(), "Cannot re-lock a preset with locked parameters");
}
