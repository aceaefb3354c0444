#include "ShellUnitTypes.h"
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
    // With a device in the document, going online asks whether to get the units' settings: it gets them.
    CDevice* pcGoOnline(bool bOnline)
    {
        if (bOnline && !cCore().cGetDevices().empty())
            vWhenModalShown([](QWidget* pcDialog) { pcFindButton(pcDialog, "Go Online")->click(); });
        vClickToolbar(CORE_METHOD_GO_ONLINE);
        EXPECT_EQ(cCore().bIsOnline(), bOnline);
        if (!bOnline)
            return nullptr;
        EXPECT_TRUE(bProcessEventsUntil(
            [this]
            {
                return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline &&
                       bDeviceIdle(*cCore().cGetDevices()[0]);
            }));
        return cCore().cGetDevices().empty() ? nullptr : cCore().cGetDevices()[0].get();
    }

    // The value the core shows for its method: the selected storage device, the store's percentage done.
    int32_t lCoreValue(int32_t lMethod)
    {
        return cCore()
            .cGetControlValue(CControlMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0)))
            .m_lValue;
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

    CSimJuxUnit& m_cUnit = m_cFleet.cJuxUnit(0);
};

// What the user put into a remote file, in words, to compare one file with another.
std::string strContents(const CRemoteFile& cFile)
{
    std::ostringstream cText;
    const auto fnTargets = [&cText](const char* pchKind, const std::vector<CGainTarget>& vTargets)
    {
        for (const CGainTarget& cTarget : vTargets)
            cText << ' ' << pchKind << ' ' << cTarget.m_lObjectCode << '.' << cTarget.m_lChannel << '.'
                  << cTarget.m_lIndex << '@' << static_cast<int>(cTarget.m_cMAC[5]);
    };
    cText << cFile.m_cInfo.m_strName << " lock " << cFile.m_cInfo.m_lLockCode << " logo "
          << cFile.m_cLogo.m_strFileName.strGetString() << ' ' << cFile.m_cLogo.m_cData.size();
    for (const CRemoteFileUser& cUser : cFile.m_vUsers)
        cText << " user " << cUser.m_strName << ' ' << cUser.m_lPin;
    for (const std::unique_ptr<CRemoteFileBasePage>& pcPage : cFile.m_vPages)
    {
        cText << " page " << pcPage->m_strName << ' ' << pcPage->m_lUserAccess;
        for (const std::unique_ptr<CRemoteControlItemData>& pcItem :
             dynamic_cast<const CRemoteFileBasicPage&>(*pcPage).m_vItems)
        {
            cText << " item " << pcItem->ulGetItemType() << ' ' << pcItem->m_strName << ' ' << std::hex
                  << pcItem->m_cColour.ulGetARGB() << std::dec;
            if (const auto* pcPresets = dynamic_cast<const CRemotePresetRecallItemData*>(pcItem.get()))
                for (const CPresetTarget& cPreset : pcPresets->m_vPresets)
                    cText << " preset " << cPreset.m_ulPreset << '@' << static_cast<int>(cPreset.m_cMAC[5]);
            if (const auto* pcGains = dynamic_cast<const CRemoteGainChangeItemData*>(pcItem.get()))
                fnTargets("gain", pcGains->m_vGains);
            if (const auto* pcMeters = dynamic_cast<const CRemoteMetersItemData*>(pcItem.get()))
                fnTargets("meter", pcMeters->m_vMeters);
            if (const auto* pcSources = dynamic_cast<const CRemoteSourceSelectItemData*>(pcItem.get()))
            {
                fnTargets("output", pcSources->m_vOutputs);
                for (const CSourceListEntry& cState : pcSources->m_vStates)
                {
                    cText << " state " << cState.m_strName;
                    fnTargets("source", cState.m_vGains);
                }
            }
        }
    }
    return cText.str();
}
} // namespace

TEST_F(RemoteFileEditorShellTest, AGainControlBuiltInTheEditorIsStoredOnTheJuxUnitByteForByte)
{
    std::string strError;
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }));
    CDevice& cJux = *cCore().cGetDevices()[0];
    vClickToolbar(CORE_METHOD_SHOW_REMOTE_FILE_PANEL);
    CRemoteFileConfigPanel& cPanel = *cCore().pcGetRemoteFileConfigPanel();
    QWidget& cMain = *cWindow().pcGetMainView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return cPanel.lGetWidth() > 0; }));

    // The Jux unit chosen as the storage device from the editor's list of them.
    CRemoteDeviceComboBoxControl& cStorage = *cPanel.pcGetStorageDeviceCombo();
    vClick(cMain, cCentre(cStorage.m_cRect));
    vClick(cMain, cCentre(cStorage.cGetItemRect(0)));
    ASSERT_EQ(lCoreValue(CORE_METHOD_SELECT_REMOTE_FILE_DEVICE), static_cast<int32_t>(cJux.m_ulDeviceID));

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
    ASSERT_TRUE(bProcessEventsUntil([&] { return !m_cUnit.achRemoteFileInfo().empty(); }));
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

TEST_F(RemoteFileEditorShellTest, AFileBuiltOnlineIsStoredOnTheJuxUnitLoadedBackFromItAndDeletedButNotSaved)
{
    // The unit keeps one preset, which a preset recall can name.
    CSimSectionedImage cImage = CSimJuxUnit::cEmptyImage();
    cImage.cSet(3).m_bStored = true;
    m_cUnit.vSetImage(cImage);
    std::string strError;
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;

    // Offline the editor waits for a storage device online.
    vClickToolbar(CORE_METHOD_SHOW_REMOTE_FILE_PANEL);
    ASSERT_TRUE(bProcessEventsUntil([&] { return cEditor().lGetWidth() > 0; }));
    CRemoteFile& cFile = cCore().cGetRemoteFile();
    vPress(CORE_METHOD_ADD_PAGE);
    EXPECT_TRUE(cFile.m_vPages.empty());
    CDevice* pcJux = pcGoOnline(true);
    ASSERT_NE(pcJux, nullptr);

    // In the editor: a user with a PIN, a page, the file's name, lock code and logo.
    vPress(CORE_METHOD_ADD_USER);
    ASSERT_EQ(cFile.m_vUsers.size(), 1u);
    CUserListControl& cUsers = *cEditor().pcGetUserList();
    vEditAt(cUsers.cGetNameRect(0), "Ann");
    ASSERT_TRUE(bProcessEventsUntil([&] { return cFile.m_vUsers[0].m_strName == "Ann"; }));
    vEditAt(cUsers.cGetPinRect(0), "135790");
    ASSERT_TRUE(bProcessEventsUntil([&] { return cFile.m_vUsers[0].m_lPin == 135790; }));
    vPress(CORE_METHOD_ADD_PAGE);
    ASSERT_EQ(cFile.m_vPages.size(), 1u);
    vBringIntoView(*cEditor().pcGetControl(CORE_METHOD_SET_REMOTE_FILE_NAME));
    vEditAt(cEditor().pcGetControl(CORE_METHOD_SET_REMOTE_FILE_NAME)->m_cRect, "Lobby");
    ASSERT_TRUE(bProcessEventsUntil([&] { return cFile.m_cInfo.m_strName == "Lobby"; }));
    vEditAt(cEditor().pcGetControl(CORE_METHOD_SET_REMOTE_FILE_PIN)->m_cRect, "246810");
    ASSERT_TRUE(bProcessEventsUntil([&] { return cFile.m_cInfo.m_lLockCode == 246810; }));
    const std::string strFolder = strMakeTestFolder("remote-file");
    std::ofstream(strFolder + "/logo.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)";
    vWhenModalShown(fnEndFilePanel(strFolder + "/logo.svg"));
    vPress(CORE_METHOD_SELECT_LOGO_FILE);
    ASSERT_TRUE(bProcessEventsUntil([&] { return cFile.m_cLogo.m_strFileName.strGetString() == "logo.svg"; }));

    // A control of every kind the editor adds, each with a target on the unit and a colour of its own.
    vAddControl("Add Preset Recall Button");
    vTakeFirst(*cEditor().pcGetPresetsAvailableList(), CORE_METHOD_ADD_PRESET_TO_ITEM);
    vPickColour(QColor(0x10, 0x20, 0x30));
    vAddControl("Add Gain Change Control");
    CDeviceGainTreeviewControl& cTree = *cEditor().pcGetGainsAvailableTree();
    vClickRow(cTree, 0);
    ASSERT_GT(cTree.ulGetRowCount(), 1u);
    vClickRow(cTree, 1);
    vClickRow(cTree, 2);
    ASSERT_EQ(cTree.pcGetSelectedNode()->m_ulNodeType, CGainTreeNode::TARGET);
    vPress(CORE_METHOD_ADD_GAIN_TO_ITEM);
    vPickColour(QColor(0x40, 0x50, 0x60));
    vAddControl("Add Source Select Control");
    vTakeFirst(*cEditor().pcGetOutputsAvailableList(), CORE_METHOD_ADD_OUTPUT_TO_ITEM);
    vPress(CORE_METHOD_ADD_STATE_TO_ITEM);
    vTakeFirst(*cEditor().pcGetSourcesAvailableList(), CORE_METHOD_ADD_SOURCE_TO_STATE);
    vPickColour(QColor(0x70, 0x80, 0x90));
    vAddControl("Add Meters Control");
    vTakeFirst(*cEditor().pcGetMetersAvailableList(), CORE_METHOD_ADD_METER_TO_ITEM);
    const std::string strBuilt = strContents(cFile);
    EXPECT_EQ(strBuilt.find("item 1 Preset Recall ff102030 preset 2@"), strBuilt.find("item 1 "));
    for (const char* pchPart : {"item 2 Gain Change ff405060 gain", "item 4 Source Select ff708090 output",
                                "state State 1 source", "item 6 Meters ff009cbe meter", "user Ann 135790"})
        EXPECT_NE(strBuilt.find(pchPart), std::string::npos) << pchPart << " in " << strBuilt;

    // Stored on the unit, block for block, the progress at its end.
    CRemoteDeviceComboBoxControl& cStorage = *cEditor().pcGetStorageDeviceCombo();
    vBringIntoView(cStorage);
    vClick(cMain(), cCentre(cStorage.m_cRect));
    vClick(cMain(), cCentre(cStorage.cGetItemRect(0)));
    ASSERT_EQ(lCoreValue(CORE_METHOD_SELECT_REMOTE_FILE_DEVICE), static_cast<int32_t>(pcJux->m_ulDeviceID));
    vPress(CORE_METHOD_STORE_REMOTE_FILE);
    ASSERT_TRUE(bProcessEventsUntil(
        [&]
        {
            return !m_cUnit.achRemoteFileInfo().empty() && lCoreValue(CORE_METHOD_SET_STORE_PROGRESS) == 100 &&
                   bDeviceIdle(*pcJux);
        }));
    EXPECT_EQ(m_cUnit.achRemoteFileData().size(), pcJux->pcGetRemoteFile()->ulGetStoreImageSize());

    // The document does not keep the file: saved, and opened again, the editor is empty.
    pcGoOnline(false);
    const std::string strDocument = strFolder + "/Lobby.qov";
    vWhenModalShown(fnEndFilePanel(strDocument));
    vClickToolbar(CORE_METHOD_SAVE_FILE);
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strDocument); }));
    EXPECT_FALSE(cFile.bIsEmpty());
    vWhenModalShown(fnEndFilePanel(strDocument));
    vClickToolbar(CORE_METHOD_OPEN_FILE);
    ASSERT_TRUE(bProcessEventsUntil([&] { return cFile.bIsEmpty(); }));
    EXPECT_TRUE(cFile.m_cInfo.m_strName.empty());
    ASSERT_EQ(cCore().cGetDevices().size(), 1u);

    // Online again, the unit's file is read from it and comes back into the editor behind the lock code.
    pcJux = pcGoOnline(true);
    ASSERT_NE(pcJux, nullptr);
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcJux->bHasRemoteFile() && bDeviceIdle(*pcJux); }));
    vBringIntoView(cStorage);
    vClick(cMain(), cCentre(cStorage.m_cRect));
    vClick(cMain(), cCentre(cStorage.cGetItemRect(0)));
    vWhenModalShown(fnSetPin("246810"));
    vPress(CORE_METHOD_LOAD_REMOTE_FILE);
    ASSERT_TRUE(bProcessEventsUntil([&] { return !cFile.bIsEmpty(); }));
    EXPECT_EQ(strContents(cFile), strBuilt);

    // Deleted from the unit behind the lock code and a question.
    vWhenModalsShown({fnSetPin("246810"), fnEndMessageBox("OK")});
    vPress(CORE_METHOD_DELETE_REMOTE_FILE);
    ASSERT_TRUE(bProcessEventsUntil([&] { return !pcJux->bHasRemoteFile() && bDeviceIdle(*pcJux); }));
    CRemoteFileInfo cInfo;
    const std::vector<uint8_t> achHeader = m_cUnit.achRemoteFileInfo();
    ASSERT_TRUE(bReadRemoteFileInfo(achHeader.data(), static_cast<uint32_t>(achHeader.size()), cInfo));
    EXPECT_TRUE(cInfo.bIsEmpty());
}
