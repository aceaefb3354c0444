#include "UnitShellFixture.h"
#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CRemoteBasicPageListControl.h"
#include "controls/CRemoteDeviceComboBoxControl.h"
#include "controls/CTextControl.h"
#include "controls/CUserListControl.h"
#include "core/CoreMethods.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "devsim/CSimJuxUnit.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"
#include "platform/qt/CQtColourPanel.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QColorDialog>
#include <QKeyEvent>
#include <QMenu>
#include <filesystem>
#include <fstream>
#include <sstream>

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

    // Goes online or offline from the toolbar; online, until the unit is an online device whose reads are done.
    CDevice* pcGoOnline(bool bOnline)
    {
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        EXPECT_EQ(cCore().bIsOnline(), bOnline);
        if (!bOnline)
            return nullptr;
        EXPECT_TRUE(bProcessEventsUntil(
            [this]
            {
                return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline &&
                       bDeviceIdle(*cCore().cGetDevices()[0]);
            },
            20000));
        return cCore().cGetDevices().empty() ? nullptr : cCore().cGetDevices()[0].get();
    }

    CRemoteFileConfigPanel& cEditor() { return *cCore().pcGetRemoteFileConfigPanel(); }
    QWidget& cMain() { return *cWindow().pcGetMainView(); }

    // Scrolls the editor with its bar, a page at a time, until the control lies inside the view.
    void vBringIntoView(const CBaseControl& cControl)
    {
        for (int i = 0; i < 4 && cControl.m_cRect.bottom > cEditor().lGetHeight(); ++i)
            vClick(cMain(), cCentre(cEditor().cGetVPageDownRect()));
        for (int i = 0; i < 4 && cControl.m_cRect.top < 0; ++i)
            vClick(cMain(), cCentre(cEditor().cGetVPageUpRect()));
    }
    // Clicks the shown control bound to the core method.
    void vPress(int32_t lMethod)
    {
        for (CBaseControl* pcControl : cEditor().cGetControls())
            if (pcControl->m_cBinding.m_lParameter == lMethod && pcControl->bIsVisible())
            {
                vBringIntoView(*pcControl);
                vClick(cMain(), cCentre(pcControl->m_cRect));
                return;
            }
        ADD_FAILURE() << "no shown control for method " << lMethod;
    }
    void vClickRow(CScrollableListControl& cList, uint32_t ulRow)
    {
        vBringIntoView(cList);
        vClick(cMain(), cRow(cList, ulRow));
    }
    // Double-clicks inside the rectangle and types the text into the field that opens.
    void vEditAt(const CXPRect& cRect, const QString& strText)
    {
        vDoubleClick(cMain(), QPoint(cRect.left + 10, (cRect.top + cRect.bottom) / 2));
        vTypeIntoField(cMain(), strText);
    }
    // Adds a control of the kind from the add menu and selects it in the control list.
    void vAddControl(const QString& strEntry)
    {
        vWhenPopupShown(
            [strEntry](QWidget* pcWidget)
            {
                auto* pcMenu = qobject_cast<QMenu*>(pcWidget);
                ASSERT_NE(pcMenu, nullptr);
                for (QAction* pcItem : pcMenu->actions())
                    if (pcItem->text() == strEntry)
                        pcMenu->setActiveAction(pcItem);
                QKeyEvent cReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(pcMenu, &cReturn);
            });
        const size_t ulBefore = cPage().m_vItems.size();
        vPress(CORE_METHOD_ADD_PAGE_ITEM);
        ASSERT_TRUE(bProcessEventsUntil([&] { return cPage().m_vItems.size() == ulBefore + 1; }));
        vClickRow(*cEditor().pcGetItemList(), static_cast<uint32_t>(ulBefore));
        ASSERT_EQ(cCore().lGetSelectedPageItem(), static_cast<int32_t>(ulBefore));
    }
    // The selected control takes the colour from the colour panel that its colour button opens.
    void vPickColour(const QColor& cColour)
    {
        vPress(CORE_METHOD_SELECT_ITEM_COLOUR);
        QColorDialog* pcPanel = nullptr;
        ASSERT_TRUE(bProcessEventsUntil([&] { return (pcPanel = CQtColourPanel::pcGetOpenPanel()) != nullptr; }));
        pcPanel->setCurrentColor(cColour);
        pcPanel->accept();
    }
    // Moves the first offered entry into the selected control with the button of the method.
    void vTakeFirst(CScrollableListControl& cOffered, int32_t lMethod)
    {
        ASSERT_GT(cOffered.ulGetRowCount(), 0u);
        vClickRow(cOffered, 0);
        vPress(lMethod);
    }
    CRemoteFileBasicPage& cPage()
    {
        return dynamic_cast<CRemoteFileBasicPage&>(*cCore().cGetRemoteFile().m_vPages.at(0));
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
