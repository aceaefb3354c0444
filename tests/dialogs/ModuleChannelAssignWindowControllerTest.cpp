/*
 * Tests the window that maps a module's channels onto a device's outputs and then loads the
 * module. A recording device stands in the core: it notes each confirmation and load, and can be
 * told to refuse. Requests name the device by id and go through the window services, which return
 * 1 after a load and 0 otherwise. ulRun queues the callback that works the window before making
 * that blocking call. The device's records then show whether anything was loaded, and with which
 * channel selection.
 */
#include "dialogs/ModuleChannelAssignWindowController.h"

#include "core/CCore.h"
#include "devices/ModuleInfo.h"
#include "support/CTestDevice.h"
#include "support/qt/QtTestHelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{
// Records the loads it is asked for and answers the confirmation as set.
class CModuleTestDevice : public CTestDevice
{
public:
    using CTestDevice::CTestDevice;

    // Records the selection before answering, so a refused attempt leaves a trace as well. An
    // empty list therefore means the device was never asked.
    bool bConfirmModuleLoad(const CModuleChannelSelection& cSelection) override
    {
        m_cConfirmed.push_back(cSelection);
        return m_bConfirm;
    }
    // Copies the bytes into a vector of its own, so the record does not depend on the caller's
    // buffer lasting.
    void vLoadModule(const uint8_t* pchData, uint32_t ulSize, const CModuleChannelSelection& cSelection,
                     bool bCanExport) override
    {
        m_cLoads.push_back({std::vector<uint8_t>(pchData, pchData + ulSize), cSelection, bCanExport});
    }
    // The export flag is left unnamed and is not recorded; file loads are judged by path and
    // selection.
    void vLoadModuleFile(const std::wstring& strPath, const CModuleChannelSelection& cSelection, bool) override
    {
        m_cFileLoads.push_back({strPath, cSelection});
    }

    struct CLoad
    {
        std::vector<uint8_t> cData;
        CModuleChannelSelection cSelection;
        bool bCanExport;
    };
    bool m_bConfirm = true;
    std::vector<CModuleChannelSelection> m_cConfirmed;
    std::vector<CLoad> m_cLoads;
    std::vector<std::pair<std::wstring, CModuleChannelSelection>> m_cFileLoads;
};

class ModuleChannelAssignTest : public testing::Test
{
protected:
    // Channels count inputs and outputs together, so 8 outputs give 4 + 8 = 12. The default family
    // is one that does not take module files, which the second test relies on. The core owns the
    // device, so the returned reference lasts only while the device stays there.
    CModuleTestDevice& cAddDevice(uint32_t ulOutputs, uint32_t ulFamily = 2)
    {
        auto pcDevice = std::make_unique<CModuleTestDevice>(&m_cCore, 0);
        pcDevice->m_ulInputs = 4;
        pcDevice->m_ulChannels = 4 + ulOutputs;
        pcDevice->m_ulFamily = ulFamily;
        CModuleTestDevice* pcAdded = pcDevice.get();
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return *pcAdded;
    }

    // A two-channel module in slots 1 and 3 (slot 2 unused).
    static CModuleAssignRequest cTwoChannelModule(const CDevice& cDevice)
    {
        ModuleInfo cInfo;
        cInfo.m_ulNumChannels = 2;
        // Here 255 marks an unused slot: slots 1 and 3 feed module outputs 0 and 1.
        cInfo.m_aucChannelOutputs = {0, 255, 1, 255, 255, 255};
        cInfo.m_astrChannelNames[0] = "Low";
        // The unused slot is named too, so a window that failed to skip it would show "Spare"
        // where the first test expects "High".
        cInfo.m_astrChannelNames[1] = "Spare";
        cInfo.m_astrChannelNames[2] = "High";
        return cMakeModuleAssignRequest(cDevice.m_ulDeviceID, cInfo, {7, 8, 9}, L"", true);
    }

    static QStringList cItems(QComboBox* pcPopup)
    {
        QStringList cTexts;
        for (int i = 0; i < pcPopup->count(); ++i)
            cTexts << pcPopup->itemText(i);
        return cTexts;
    }

    // QComboBox emits activated only for a choice made by the user, so the signal is raised by
    // hand after the index is set. A missing text fails the assertion and leaves this helper, but
    // the calling test carries on.
    static void vChoose(QComboBox* pcPopup, const QString& strText)
    {
        const int iIndex = pcPopup->findText(strText);
        ASSERT_GE(iIndex, 0) << strText.toStdString();
        pcPopup->setCurrentIndex(iIndex);
        emit pcPopup->activated(iIndex);
    }

    static void vPress(QWidget& cWindow, const QString& strButton)
    {
        for (QPushButton* pcButton : cWindow.findChildren<QPushButton*>())
            if (pcButton->text() == strButton)
                pcButton->click();
    }

    // Runs the window as the application does, through the services and not by constructing it.
    // The cast checks that the window which appeared is the expected one before fnAct touches it.
    uint32_t ulRun(const CModuleAssignRequest& cRequest, std::function<void(ModuleChannelAssignWindowController&)> fnAct)
    {
        vWhenModalShown(
            [fnAct](QWidget* pcWindow)
            {
                auto* pcDialog = qobject_cast<ModuleChannelAssignWindowController*>(pcWindow);
                ASSERT_NE(pcDialog, nullptr);
                fnAct(*pcDialog);
            });
        return cWindowServices().ulRunModuleChannelAssign(cRequest);
    }

    CCore m_cCore;
};
} // namespace

TEST_F(ModuleChannelAssignTest, EachOutputOnceAndOkLoadsAfterTheDeviceConfirms)
{
    CModuleTestDevice& cDevice = cAddDevice(8);
    const uint32_t ulResult = ulRun(
        cTwoChannelModule(cDevice),
        [&cDevice](ModuleChannelAssignWindowController& cDialog)
        {
            EXPECT_EQ(cDialog.pcGetLabel(0)->text(), "Low");
            EXPECT_EQ(cDialog.pcGetLabel(1)->text(), "High");
            // The module has two channels, so the third pop-up must be hidden. isVisibleTo asks
            // about the pop-up's own state relative to the dialog.
            EXPECT_FALSE(cDialog.pcGetPopup(2)->isVisibleTo(&cDialog));
            // Eight outputs plus "Unassigned".
            EXPECT_EQ(cDialog.pcGetPopup(0)->count(), 9);
            // Taking an output in one pop-up removes it from the other, and giving it back
            // restores it, so no output can be chosen twice.
            vChoose(cDialog.pcGetPopup(0), "Channel 3");
            EXPECT_FALSE(cItems(cDialog.pcGetPopup(1)).contains("Channel 3"));
            vChoose(cDialog.pcGetPopup(0), "Unassigned");
            EXPECT_TRUE(cItems(cDialog.pcGetPopup(1)).contains("Channel 3"));
            // A visible pop-up still unassigned: OK does nothing.
            vChoose(cDialog.pcGetPopup(0), "Channel 1");
            vPress(cDialog, "OK");
            // An incomplete assignment must be stopped before the device is even asked to confirm.
            EXPECT_TRUE(cDevice.m_cConfirmed.empty());
            // The device refuses: the window stays for another choice.
            vChoose(cDialog.pcGetPopup(1), "Channel 2");
            cDevice.m_bConfirm = false;
            vPress(cDialog, "OK");
            EXPECT_TRUE(cDialog.isVisible());
            cDevice.m_bConfirm = true;
            // The same choices are confirmed on the second try. Only this attempt may load, which
            // is why a single load is expected below.
            vPress(cDialog, "OK");
        });
    EXPECT_EQ(ulResult, 1u);
    ASSERT_EQ(cDevice.m_cLoads.size(), 1u);
    EXPECT_EQ(cDevice.m_cLoads[0].cData, (std::vector<uint8_t>{7, 8, 9}));
    // Selections are zero-based, so "Channel 1" is 0 and "Channel 2" is 1; the four slots without
    // a channel hold -1.
    EXPECT_EQ(cDevice.m_cLoads[0].cSelection, (CModuleChannelSelection{0, 1, -1, -1, -1, -1}));
    EXPECT_TRUE(cDevice.m_cLoads[0].bCanExport);
}

TEST_F(ModuleChannelAssignTest, CancelBadModulesFilesAndGoneDevicesLoadNothing)
{
    CModuleTestDevice& cDevice = cAddDevice(16);
    // Cancel and closing the window.
    for (const bool bClose : {false, true})
        EXPECT_EQ(ulRun(cTwoChannelModule(cDevice),
                        [bClose](ModuleChannelAssignWindowController& cDialog)
                        {
                            // Sixteen outputs plus "Unassigned", so the list grows with the
                            // device; its last output is then picked before leaving.
                            EXPECT_EQ(cDialog.pcGetPopup(0)->count(), 17);
                            vChoose(cDialog.pcGetPopup(0), "Channel 16");
                            if (bClose)
                                cDialog.close();
                            else
                                vPress(cDialog, "Cancel");
                        }),
                  0u);
    // A channel count outside 1 to 6, or a device the core does not know, opens nothing.
    for (uint32_t ulCount : {0u, 7u, 0xFFFFFFFFu})
    {
        CModuleAssignRequest cBad = cTwoChannelModule(cDevice);
        cBad.ulNumChannels = ulCount;
        EXPECT_EQ(cWindowServices().ulRunModuleChannelAssign(cBad), 0u) << ulCount;
    }
    CModuleAssignRequest cUnknown = cTwoChannelModule(cDevice);
    cUnknown.ulDeviceID = 9999;
    EXPECT_EQ(cWindowServices().ulRunModuleChannelAssign(cUnknown), 0u);
    EXPECT_TRUE(cDevice.m_cLoads.empty());

    // A module file loads only into the family that takes files.
    CModuleAssignRequest cFile = cTwoChannelModule(cDevice);
    // With the bytes removed and a path given instead, the same request describes a module file.
    cFile.cModuleData.clear();
    cFile.strFilename = L"/tmp/speaker.mod";
    // Serves both outcomes below. When the load is refused the window stays up, so it is cancelled
    // to let ulRun return.
    auto fnChooseAndOk = [](ModuleChannelAssignWindowController& cDialog)
    {
        vChoose(cDialog.pcGetPopup(0), "Channel 1");
        vChoose(cDialog.pcGetPopup(1), "Channel 2");
        vPress(cDialog, "OK");
        if (cDialog.isVisible())
            vPress(cDialog, "Cancel");
    };
    EXPECT_EQ(ulRun(cFile, fnChooseAndOk), 0u);
    EXPECT_TRUE(cDevice.m_cFileLoads.empty());
    // Changing the family is the sole difference between the refused run and this one, so it must
    // be what decides.
    cDevice.m_ulFamily = ModuleChannelAssignWindowController::WUX_FAMILY;
    EXPECT_EQ(ulRun(cFile, fnChooseAndOk), 1u);
    ASSERT_EQ(cDevice.m_cFileLoads.size(), 1u);
    EXPECT_EQ(cDevice.m_cFileLoads[0].first, L"/tmp/speaker.mod");
}

TEST_F(ModuleChannelAssignTest, ADeviceGoneBeforeOkEndsTheWindowWithNothingLoaded)
{
    CModuleTestDevice& cDevice = cAddDevice(4);
    // The id is copied out first so that the callback need not touch cDevice after the core has
    // removed it.
    const uint32_t ulID = cDevice.m_ulDeviceID;
    EXPECT_EQ(ulRun(cTwoChannelModule(cDevice),
                    [this, ulID](ModuleChannelAssignWindowController& cDialog)
                    {
                        EXPECT_EQ(cDialog.pcGetPopup(0)->count(), 5);
                        vChoose(cDialog.pcGetPopup(0), "Channel 1");
                        vChoose(cDialog.pcGetPopup(1), "Channel 4");
                        m_cCore.vRemoveDevice(ulID, false);
                        // Both channels are assigned, so OK gets past the check for unassigned
                        // pop-ups and reaches the lookup of the device that has gone.
                        vPress(cDialog, "OK");
                        // Unlike a refusal, which leaves the window up for another choice, a
                        // missing device ends it.
                        EXPECT_FALSE(cDialog.isVisible());
                    }),
              0u);
}
