#include "UnitShellFixture.h"
#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CRemoteDeviceComboBoxControl.h"
#include "core/CoreMethods.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "devsim/CSimJuxUnit.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace
{
constexpr uint32_t JUX_TYPE = 501;

// The remote-file editor in the main window, with a Jux unit online as the storage device.
class RemoteFileEditorShellTest : public CUnitShellFixture
{
protected:
    RemoteFileEditorShellTest() : CUnitShellFixture(JUX_TYPE) {}

    static QPoint cCentre(const CXPRect& cRect)
    {
        return QPoint((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2);
    }
    // Row r of a list or tree, near its left end.
    static QPoint cRow(const CScrollableListControl& cList, uint32_t ulRow)
    {
        return QPoint(cList.m_cRect.left + 20, cList.m_cRect.top + 9 + 14 * static_cast<int>(ulRow));
    }

    CSimJuxUnit m_cUnit{m_cFleet.cUnit(0)};
};
} // namespace

TEST_F(RemoteFileEditorShellTest, AGainControlBuiltInTheEditorIsStoredOnTheJuxUnitByteForByte)
{
    std::string strError;
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }, 5000));
    CDevice& cJux = *cCore().cGetDevices()[0];
    vClickToolbar(CORE_METHOD_SHOW_REMOTE_FILE_PANEL);
    CRemoteFileConfigPanel& cPanel = *cCore().pcGetRemoteFileConfigPanel();
    QWidget& cMain = *cWindow().pcGetMainView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return cPanel.lGetWidth() > 0; }));

    // The Jux unit chosen as the storage device from the editor's list of them.
    CRemoteDeviceComboBoxControl& cStorage = *cPanel.pcGetStorageDeviceCombo();
    vClick(cMain, cCentre(cStorage.m_cRect));
    vClick(cMain, cCentre(cStorage.cGetItemRect(0)));
    const CControlMessage cChosen(
        CControlBinding(CControlBinding::TARGET_CORE, 0, 0, CORE_METHOD_SELECT_REMOTE_FILE_DEVICE, 0, 0));
    ASSERT_EQ(cCore().cGetControlValue(cChosen).m_lValue, static_cast<int32_t>(cJux.m_ulDeviceID));

    // A page, and on it a gain control from the add menu.
    vClick(cMain, cCentre(cPanel.pcGetButton(CORE_METHOD_ADD_PAGE)->m_cRect));
    vWhenPopupShown(
        [](QWidget* pcWidget)
        {
            auto* pcMenu = qobject_cast<QMenu*>(pcWidget);
            ASSERT_NE(pcMenu, nullptr);
            for (QAction* pcItem : pcMenu->actions())
                if (pcItem->text() == "Add Gain Change Control")
                    pcMenu->setActiveAction(pcItem);
            QKeyEvent cReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(pcMenu, &cReturn);
        });
    vClick(cMain, cCentre(cPanel.pcGetButton(CORE_METHOD_ADD_PAGE_ITEM)->m_cRect));
    CRemoteFile& cFile = cCore().cGetRemoteFile();
    ASSERT_TRUE(
        bProcessEventsUntil([&] { return !cFile.m_vPages.empty() && cFile.m_vPages[0]->ulGetNumItems() == 1; }));
    auto& cItem =
        dynamic_cast<CRemoteGainChangeItemData&>(*dynamic_cast<CRemoteFileBasicPage&>(*cFile.m_vPages[0]).m_vItems[0]);

    // The unit's row opens its groups, the output group its gains; the first output gain goes into the control.
    CDeviceGainTreeviewControl& cTree = *cPanel.pcGetGainsAvailableTree();
    ASSERT_TRUE(cTree.bIsVisible());
    vClick(cMain, cRow(cTree, 0));
    uint32_t ulGroup = 0;
    while (ulGroup < cTree.ulGetRowCount() &&
           cTree.pcGetNode(cTree.ulRowToNode(ulGroup))->m_ulNodeType != CGainTreeNode::OUTPUT_GROUP)
        ++ulGroup;
    ASSERT_LT(ulGroup, cTree.ulGetRowCount());
    vClick(cMain, cRow(cTree, ulGroup));
    vClick(cMain, cRow(cTree, ulGroup + 1));
    const CGainTarget cOutput = cTree.cGetSelectedGain();
    vClick(cMain, cCentre(cPanel.pcGetButton(CORE_METHOD_ADD_GAIN_TO_ITEM)->m_cRect));
    ASSERT_EQ(cItem.m_vGains.size(), 1u);
    EXPECT_TRUE(cItem.m_vGains[0].bMatches(cOutput));
    EXPECT_EQ(cPanel.pcGetGainsChangedList()->ulGetRowCount(), 1u);

    // Stored: the unit keeps the file's blocks exactly.
    vClick(cMain, cCentre(cPanel.pcGetButton(CORE_METHOD_STORE_REMOTE_FILE)->m_cRect));
    const CRemoteFile* pcStored = cJux.pcGetRemoteFile();
    ASSERT_NE(pcStored, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([&] { return !m_cUnit.achRemoteFileInfo().empty(); }, 20000));
    const uint32_t ulSize = pcStored->ulGetStoreImageSize();
    std::vector<uint8_t> achExpected;
    for (uint32_t ulBlock = 0; ulBlock < pcStored->ulGetNumStoreBlocks(); ++ulBlock)
    {
        uint32_t ulLength = 0;
        const std::unique_ptr<char[]> pchBlock = pcStored->pchGetStoreBlock(ulBlock, ulLength);
        achExpected.insert(achExpected.end(), pchBlock.get(), pchBlock.get() + ulLength);
    }
    EXPECT_EQ(achExpected.size(), ulSize);
    EXPECT_EQ(m_cUnit.achRemoteFileData(), achExpected);
}
