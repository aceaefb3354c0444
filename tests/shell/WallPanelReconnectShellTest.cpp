#include "UnitShellFixture.h"
#include "core/CoreMethods.h"
#include "support/TestEnvironment.h"

#include <QRadioButton>

namespace
{
// A Gir and a Vyb panel as the simulator makes them, found by the program, saved into a document and found again
// when the document is opened and the program goes online.
class WallPanelReconnectShellTest : public CUnitShellFixture
{
protected:
    WallPanelReconnectShellTest() : CUnitShellFixture({{1, 401}, {1, 405}}) {}

    void SetUp() override
    {
        CUnitShellFixture::SetUp();
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    }

    // Both panels in the document, online and done with what going online sends and reads.
    bool bBothOnlineAndIdle()
    {
        if (cCore().cGetDevices().size() != 2)
            return false;
        for (const std::unique_ptr<CDevice>& pcDevice : cCore().cGetDevices())
            if (!pcDevice->m_bOnline || !bDeviceIdle(*pcDevice))
                return false;
        return true;
    }

    // Goes offline, opens the document as the desktop hands it over, then goes online with the go-online window's
    // choice.
    void vReopenAndGoOnline(const std::wstring& strPath, const QString& strChoice)
    {
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        ASSERT_FALSE(cCore().bIsOnline());
        ASSERT_TRUE(m_cDelegate.OnFileOpenRecent(strPath));
        ASSERT_EQ(cCore().cGetDevices().size(), 2u);
        vWhenModalShown(
            [strChoice](QWidget* pcDialog)
            {
                for (QRadioButton* pcChoice : pcDialog->findChildren<QRadioButton*>())
                    if (pcChoice->text() == strChoice)
                        pcChoice->click();
                pcFindButton(pcDialog, "Go Online")->click();
            });
        vClickToolbar(CORE_METHOD_GO_ONLINE);
    }

    std::vector<std::string> cDeviceNames()
    {
        std::vector<std::string> cNames;
        for (const std::unique_ptr<CDevice>& pcDevice : cCore().cGetDevices())
            cNames.push_back(pcDevice->m_strName.strGetString());
        return cNames;
    }
};
} // namespace

TEST_F(WallPanelReconnectShellTest, ASavedDocumentsWallPanelsAreFoundAgainInBothGoOnlineModes)
{
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bBothOnlineAndIdle(); }));
    const std::vector<std::string> cFound = cDeviceNames();
    const std::string strPath = strMakeTestFolder("wallpanelreconnect") + "/Panels.qov";
    vWhenModalShown(fnEndFilePanel(strPath));
    ASSERT_TRUE(m_cDelegate.OnFileSaveAs());

    for (const QString& strChoice :
         {QString("Get the settings from the devices"), QString("Send the document's settings to the devices")})
    {
        SCOPED_TRACE(strChoice.toStdString());
        vReopenAndGoOnline(std::wstring(strPath.begin(), strPath.end()), strChoice);
        // The document's own two devices come online; no device is added for either panel, and nothing waits to
        // be matched.
        ASSERT_TRUE(bProcessEventsUntil([this] { return bBothOnlineAndIdle(); })) << cDeviceNames().size();
        EXPECT_EQ(cDeviceNames(), cFound);
        EXPECT_EQ(cCore().ulGetDiscoveredDeviceCount(), 0u);
    }
}
