#include "controls/CComboBoxControl.h"
#include "controls/CDeviceListControl.h"
#include "controls/CMeterControl.h"
#include "controls/CModuleObjectControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CRavPresetControl.h"
#include "controls/CRemoteDeviceComboBoxControl.h"
#include "controls/CRemotePageListControl.h"
#include "controls/CScrollableListControl.h"
#include "controls/CTextControl.h"
#include "controls/CUserListControl.h"
#include "controls/CWallPanelPageListControls.h"
#include "core/CCore.h"
#include "core/CRack.h"
#include "devices/CDeviceMutex.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wallpanels/CRemoteFile.h"
#include "devices/wallpanels/CVybDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/TextFitting.h"
#include "panels/CBaseControlPanel.h"
#include "panels/CPagedEditorPanel.h"
#include "panels/EditorDrawing.h"
#include "panels/tarsk/CTarskControlPanel.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"
#include "panels/wallpanels/CVybControlPanel.h"
#include "panels/wallpanels/WallPanelEditorConstants.h"
#include "platform/qt/CQtGraphicsContext.h"
#include "support/CTestDevice.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
constexpr int32_t NAME_DEVICE_ID = 4;
constexpr int32_t PANEL_SIZE = 400;

class CNameTextPanel : public CBaseControlPanel
{
public:
    using CBaseControlPanel::CBaseControlPanel;
    CXPString strGetTitle() override { return "Names"; }
};

// An editor of the device, for the names its pages draw in the panel font.
class CNamePanel : public CPagedEditorPanel
{
public:
    CNamePanel(CCore* pcCore, CDevice* pcDevice) : CPagedEditorPanel(pcDevice, pcCore, {}, 0) { vSetPanelFontSize(10); }
    CXPString strGetTitle() override { return "Names"; }
    void vDrawPanel(CGraphicsContext&, const CXPRect&) override {}
    void vBuildTabOrder(uint32_t) override {}
    void vDrawName(CGraphicsContext& cContext, const CXPRect& cRect, const std::string& strName, int32_t lFlags)
    {
        vDrawPanelName(cContext, cRect, CXPString(strName), lFlags);
    }

protected:
    void vShowGroup(uint32_t, bool) override {}
};

// A name of that many letters: one word, or words of five letters between spaces. Wide capitals, so that a name
// of the length takes as much room as it can.
std::string strLongName(size_t ulLength, bool bSpaces)
{
    static const std::string kstrLetters = "WMQOHDGUNAKBRXVCEPSWMYZ";
    std::string strResult;
    for (size_t i = 0; i < ulLength; ++i)
        strResult += bSpaces && i % 6 == 5 ? ' ' : kstrLetters[i % kstrLetters.size()];
    return strResult;
}

// A kind of name with the longest it can be: rack names are stored whole (48, a long one a user types), device and
// storage-device names travel as at most 49 characters, channel names as 11, preset names as 63, module names as
// the 63 of a module's file name field.
struct CNameKind
{
    const char* pchKind;
    size_t ulLongest;
};
const CNameKind kcRack{"rack", 48};
const CNameKind kcDevice{"device", 49};
const CNameKind kcStorageDevice{"storage device", 49};
const CNameKind kcChannel{"channel", 11};
const CNameKind kcPreset{"preset", 63};
const CNameKind kcModule{"module", 63};
const CNameKind kcUser{"user", 49};

// The boxes a name must keep inside where it shows: one a line, most places one.
using CNameBoxes = std::vector<CXPRect>;
using CNameDrawing = std::function<CNameBoxes(CGraphicsContext&, const std::string&)>;

// One place a name shows: it draws the name and answers the boxes the name must keep inside.
struct CNameShowing
{
    const char* pchWhere;
    std::vector<CNameKind> vecKinds;
    CNameDrawing fnDraw;
};

// A column of the panel from its top down to its bottom, cut below the lowest shown control that stands in it there:
// the room of a name written upwards from the column's bottom.
CXPRect cRoomAbove(CBaseControlPanel& cPanel, CXPRect cColumn)
{
    for (const CXPRect& cControl : cPanel.vecShownControlRects())
        if (cControl.left < cColumn.right && cColumn.left < cControl.right && cControl.bottom <= cColumn.bottom)
            cColumn.top = std::max(cColumn.top, cControl.bottom);
    return cColumn;
}

// The whole panel drawn moved up by lUp, so that the part where a name shows lies in the picture; the name's room
// moved alike.
CNameBoxes vecDrawPanelMovedUp(CGraphicsContext& cContext, CBaseControlPanel& cPanel, int32_t lUp, const CXPRect& cRoom)
{
    cContext.vSaveState();
    cContext.vTranslate(0.0, -static_cast<double>(lUp));
    cPanel.vDraw(cContext, CXPRect{0, 0, cPanel.lGetWidth(), cPanel.lGetHeight()});
    cContext.vRestoreState();
    return CNameBoxes{{cRoom.left, cRoom.top - lUp, cRoom.right, cRoom.bottom - lUp}};
}

QImage cRenderName(const CNameDrawing& fnDraw, const std::string& strText, CNameBoxes& vecBoxes)
{
    QImage cImage(PANEL_SIZE, PANEL_SIZE, QImage::Format_ARGB32_Premultiplied);
    cImage.fill(QColor(20, 20, 20));
    QPainter cPainter(&cImage);
    CQtGraphicsContext cContext(cPainter);
    vecBoxes = fnDraw(cContext, strText);
    return cImage;
}
} // namespace

// Every name a user or a unit gives, at the longest it can be, one word or several, in every control that shows it:
// its ink lies inside its box, set smaller, shortened or at last cut there, never drawn past it.
TEST(NameTextRendering, EveryNameAtItsLongestStaysInsideItsBoxInEveryControlThatShowsIt)
{
    CCore cCore;
    auto pcDevice = std::make_unique<CTestDevice>(&cCore, NAME_DEVICE_ID);
    CTestDevice& cDevice = *pcDevice;
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    CNameTextPanel cPanel(&cCore);
    cPanel.vSetPanelSize(PANEL_SIZE, PANEL_SIZE);
    const auto vSetText = [&](const CControlBinding& cAt, const std::string& strText)
    {
        CControlMessage cValue(cAt);
        cValue.m_lValueKind = VALUE_STRING;
        cValue.m_strText = strText;
        cDevice.vSetValue(cValue);
    };
    const auto vSetChoice = [&](const CControlBinding& cAt, int32_t lValue)
    {
        CControlMessage cValue(cAt);
        cValue.m_lValueKind = VALUE_MULTIPLE;
        cValue.m_lValue = lValue;
        cDevice.vSetValue(cValue);
    };

    CRack cRack(&cCore);
    const CControlBinding cFieldAt(NAME_DEVICE_ID, 0, 0, 1, 0, 0);
    CTextControl& cFilled = *cPanel.pcAddControl(std::make_unique<CTextControl>(
        &cPanel, CXPRect{10, 10, 110, 30}, cFieldAt, 0, 0, nullptr, CTextControl::STYLE_FILLED));
    CTextControl& cOutlined =
        *cPanel.pcAddControl(std::make_unique<CTextControl>(&cPanel, CXPRect{10, 40, 130, 58}, cFieldAt, 0, 0, nullptr,
                                                            CTextControl::STYLE_OUTLINE | CTextControl::STYLE_LEFT));
    const CControlBinding cChoiceAt(NAME_DEVICE_ID, 0, 5, 8, 0, 0);
    CComboBoxControl& cCombo = *cPanel.pcAddControl(
        std::make_unique<CComboBoxControl>(&cPanel, CXPRect{10, 100, 130, 118}, cChoiceAt, 0xFF811B50, 0));
    const CControlBinding cStoreAt(NAME_DEVICE_ID, -1, 0, 44, 0, 0);
    CRemoteDeviceComboBoxControl& cStores = *cPanel.pcAddControl(
        std::make_unique<CRemoteDeviceComboBoxControl>(&cPanel, CXPRect{200, 100, 340, 118}, cStoreAt, 0xFF811B50, 0));
    CRavPresetControl& cPresets = *cPanel.pcAddControl(std::make_unique<CRavPresetControl>(
        &cPanel, CXPRect{200, 200, 390, 290}, CControlBinding(NAME_DEVICE_ID, -1, 0, 17, 0, 0), 5, 0));

    const auto fnCombo = [&](CComboBoxControl& cBox, const CControlBinding& cAt, bool bOpen)
    {
        return [&cBox, cAt, bOpen, &vSetChoice](CGraphicsContext& cContext, const std::string& strText)
        {
            cBox.vClearItems();
            cBox.vAddItem("Off", 0);
            cBox.vAddItem(strText, NAME_DEVICE_ID);
            vSetChoice(cAt, NAME_DEVICE_ID);
            cBox.m_bOpen = bOpen;
            cBox.vDraw(cContext, cBox.cGetDrawRect());
            cBox.m_bOpen = false;
            const CXPRect cRow = bOpen ? cBox.cGetItemRect(1) : cBox.m_cRect;
            const int32_t lRight = bOpen ? cRow.right : cBox.cGetArrowRect().left;
            return CNameBoxes{{cRow.left, cRow.top, lRight, cRow.bottom}};
        };
    };
    const auto fnField = [&](CTextControl& cField)
    {
        return [&cField, &vSetText, cFieldAt](CGraphicsContext& cContext, const std::string& strText)
        {
            vSetText(cFieldAt, strText);
            cField.vDraw(cContext, cField.m_cRect);
            return CNameBoxes{cField.m_cRect};
        };
    };
    // The Mok family's list, with its boxes.
    cDevice.m_ulFamily = 2;
    CMokPresetControl& cScrolling = *cPanel.pcAddControl(std::make_unique<CMokPresetControl>(
        &cPanel, CXPRect{10, 200, 190, 290}, CControlBinding(NAME_DEVICE_ID, -1, 0, 18, 0, 0), 5, 0));
    CDeviceListControl& cDevices = *cPanel.pcAddControl(
        std::make_unique<CDeviceListControl>(&cPanel, CXPRect{200, 300, 380, 390}, CControlBinding(), 0));
    cDevices.vAddDevice(&cDevice);
    // Units of models without a model line of their own, in a sidebar row as wide as the sidebar.
    const std::unique_ptr<CDevice> pcJux = cCore.pcCreateDevice(526, 0, "", "");
    const std::unique_ptr<CDevice> pcHul = cCore.pcCreateDevice(205, 0, "", "");
    const auto fnRackRow = [](CDevice& cUnit)
    {
        return [&cUnit](CGraphicsContext& cContext, const std::string& strText)
        {
            cUnit.m_strName = strText;
            const CXPRect cRow{0, 40, 240, 80};
            cUnit.vDrawRackTile(&cContext, cRow);
            // The row above the status lamp, and beside it up to a gap left of it.
            return CNameBoxes{{cRow.left, cRow.top, cRow.right, cRow.bottom - 15},
                              {cRow.left, cRow.top, cRow.right - 22, cRow.bottom}};
        };
    };
    CNamePanel cEditor(&cCore, &cDevice);
    const auto fnPanelName = [&cEditor](int32_t lFlags)
    {
        return [&cEditor, lFlags](CGraphicsContext& cContext, const std::string& strText)
        {
            const CXPRect cHeading{100, 100, 160, 117};
            cEditor.vDrawName(cContext, cHeading, strText, lFlags);
            return CNameBoxes{cHeading};
        };
    };
    // Names written upwards over the columns of a list: the first of three users of a Vyb panel and of the remote
    // file, over the page list, and the first output of a locked preset-page Tarsk, under its meter.
    constexpr int32_t kulUsers = 3;
    std::unique_ptr<CDevice> pcVybDevice = cCore.pcCreateDevice(407, 0, "", "");
    auto& cVyb = dynamic_cast<CVybDevice&>(*pcVybDevice);
    cCore.vAddDevice(std::move(pcVybDevice), 0, false);
    for (int32_t lUser = 0; lUser < kulUsers; ++lUser)
        cVyb.m_acUsers[static_cast<size_t>(lUser)].emplace();
    cVyb.pcGetControlPanel()->vSetSize(CXPRect{0, 0, CVybControlPanel::PANEL_WIDTH, CVybControlPanel::PANEL_HEIGHT});
    CRemoteFileConfigPanel& cRemoteFile = *cCore.pcGetRemoteFileConfigPanel();
    cCore.cGetRemoteFile().m_vUsers.resize(kulUsers);
    cRemoteFile.vSetSize(CXPRect{0, 0, 840, 700});
    std::unique_ptr<CDevice> pcTarskDevice = cCore.pcCreateDevice(507, 0, "", "");
    auto& cTarsk = dynamic_cast<CTarskDevice&>(*pcTarskDevice);
    cCore.vAddDevice(std::move(pcTarskDevice), 0, false);
    cTarsk.m_cDeviceInfo.ulLockWord = 2468;
    auto& cLocked = dynamic_cast<CTarskControlPanel&>(*cTarsk.pcGetControlPanel());
    cLocked.vSetSize(CXPRect{0, 0, 840, 700});
    // The first user's access column, its right edge that many columns left of the list's right edge.
    const auto cFirstUserColumn = [](const CXPRect& cList)
    {
        const int32_t lRight = cList.right - (kulUsers - 1) * WallPanelEditor::USER_COLUMN_WIDTH;
        return CXPRect{lRight - WallPanelEditor::USER_COLUMN_WIDTH, 0, lRight, cList.top};
    };
    const std::vector<CNameKind> vecFieldKinds{kcDevice, kcChannel, kcPreset, kcModule};
    const std::vector<CNameShowing> vecShowings{
        {"the system monitor's rack title",
         {kcRack},
         [&](CGraphicsContext& cContext, const std::string& strText)
         {
             cRack.m_strName = strText;
             const CXPRect cTitle{100, 140, 220, 160};
             cRack.vDrawMonitorTitle(cContext, cTitle);
             return CNameBoxes{{cTitle.left + 4, cTitle.top, cTitle.right - 4, cTitle.bottom - 4}};
         }},
        {"the sidebar's rack header",
         {kcRack},
         [&](CGraphicsContext& cContext, const std::string& strText)
         {
             cRack.m_strName = strText;
             const CXPRect cHeader{0, 200, 180, 220};
             cRack.vDrawHeader(cContext, cHeader);
             return CNameBoxes{
                 {cHeader.left, cHeader.top + 1, CRack::cGetExpandBoxRect(cHeader).left, cHeader.bottom - 2}};
         }},
        {"a filled text field", vecFieldKinds, fnField(cFilled)},
        {"an outlined text field", vecFieldKinds, fnField(cOutlined)},
        {"a combo box's value", {kcDevice, kcChannel, kcPreset, kcModule}, fnCombo(cCombo, cChoiceAt, false)},
        {"a combo box's open list", {kcDevice, kcChannel, kcPreset, kcModule}, fnCombo(cCombo, cChoiceAt, true)},
        {"the remote-file editor's storage device", {kcStorageDevice}, fnCombo(cStores, cStoreAt, false)},
        {"the remote-file editor's list of storage devices", {kcStorageDevice}, fnCombo(cStores, cStoreAt, true)},
        {"a module",
         {kcModule},
         [&](CGraphicsContext& cContext, const std::string& strText)
         {
             // A module block takes its name when it is made.
             vSetText(CControlBinding(NAME_DEVICE_ID, -2, 100, 102, 2, 0), strText);
             CModuleObjectControl cModule(&cPanel, CXPRect{10, 300, 190, 360},
                                          CControlBinding(NAME_DEVICE_ID, 0, 0, 0, 2, 0), nullptr, 0xFF3060A0, 0);
             cModule.vDraw(cContext, cModule.m_cRect);
             return CNameBoxes{cModule.cGetNameRect()};
         }},
        {"a preset list",
         {kcPreset},
         [&](CGraphicsContext& cContext, const std::string& strText)
         {
             vSetText(CControlBinding(NAME_DEVICE_ID, -1, 0, 17, 0, 0), strText);
             cPresets.vDraw(cContext, cPresets.m_cRect);
             // Between the row's number, drawn with or without a name, and the recall-flag boxes.
             const CXPRect cRow = cPresets.cCalcRowRect(0);
             return CNameBoxes{{cRow.left, cRow.top, cPresets.cGetFlagBoxRect(0, 0).left, cRow.bottom}};
         }},
        {"a scrolling preset list",
         {kcPreset},
         [&](CGraphicsContext& cContext, const std::string& strText)
         {
             vSetText(CControlBinding(NAME_DEVICE_ID, -1, 0, 18, 0, 0), strText);
             cScrolling.vDraw(cContext, cScrolling.m_cRect);
             return CNameBoxes{cScrolling.cGetRowRect(0)};
         }},
        {"a list of devices",
         {kcDevice},
         [&](CGraphicsContext& cContext, const std::string& strText)
         {
             cDevice.m_strName = strText;
             cDevices.vDraw(cContext, cDevices.m_cRect);
             return CNameBoxes{cDevices.cGetRowRect(0)};
         }},
        {"a sidebar row of a Jux model without a model line", {kcDevice}, fnRackRow(*pcJux)},
        {"a sidebar row of a Hul model without a model line", {kcDevice}, fnRackRow(*pcHul)},
        {"a matrix heading of an editor", {kcChannel}, fnPanelName(FLAGS_CENTRE_MIDDLE)},
        {"a matrix row of an editor", {kcChannel}, fnPanelName(FLAGS_RIGHT_MIDDLE)},
        {"a user over the page list of a Vyb panel",
         {kcUser},
         [&](CGraphicsContext& cContext, const std::string& strText)
         {
             {
                 CDeviceLock cLock(cVyb.m_cMutex);
                 cVyb.m_acUsers[0]->m_strName = strText;
             }
             CVybControlPanel& cPanel = *cVyb.pcGetEditor();
             return vecDrawPanelMovedUp(cContext, cPanel, 0,
                                        cRoomAbove(cPanel, cFirstUserColumn(cPanel.m_pcPaneList->m_cRect)));
         }},
        {"a user over the page list of the remote file",
         {kcUser},
         [&](CGraphicsContext& cContext, const std::string& strText)
         {
             cCore.cGetRemoteFile().m_vUsers[0].m_strName = strText;
             const CXPRect cList = cRemoteFile.pcGetPageList()->m_cRect;
             const int32_t lUp = cList.top - PANEL_SIZE / 2;
             CNameBoxes vecBoxes =
                 vecDrawPanelMovedUp(cContext, cRemoteFile, lUp, cRoomAbove(cRemoteFile, cFirstUserColumn(cList)));
             // The user's row of the list of users shows the name as well, in its own box.
             const CXPRect cRow = cRemoteFile.pcGetUserList()->cGetNameRect(0);
             vecBoxes.push_back({cRow.left, cRow.top - lUp, cRow.right, cRow.bottom - lUp});
             return vecBoxes;
         }},
        {"an output under its meter on the locked page of a preset-page Tarsk",
         {kcChannel},
         [&](CGraphicsContext& cContext, const std::string& strText)
         {
             {
                 CDeviceLock cLock(cTarsk.m_cMutex);
                 auto& achName = cTarsk.m_cMemoryInfo.ucChannelNames[0];
                 std::fill(std::begin(achName), std::end(achName), '\0');
                 std::copy_n(strText.begin(), std::min(strText.size(), sizeof(achName)), std::begin(achName));
             }
             const CXPRect cMeter = cLocked.m_pcQuickMeter[0]->m_cRect;
             const int32_t lHalfColumn = (cLocked.m_pcQuickMeter[1]->m_cRect.left - cMeter.left) / 2;
             const int32_t lCentre = (cMeter.left + cMeter.right) / 2;
             return vecDrawPanelMovedUp(
                 cContext, cLocked, cLocked.lGetHeight() - PANEL_SIZE,
                 CXPRect{lCentre - lHalfColumn, cMeter.bottom, lCentre + lHalfColumn, cLocked.lGetHeight()});
         }},
    };

    for (const CNameShowing& cShowing : vecShowings)
        for (const CNameKind& cKind : cShowing.vecKinds)
            for (const bool bSpaces : {false, true})
            {
                const std::string strText = strLongName(cKind.ulLongest, bSpaces);
                SCOPED_TRACE(std::string(cShowing.pchWhere) + ", a " + cKind.pchKind + " name: " + strText);
                CNameBoxes vecBoxes;
                const QImage cWith = cRenderName(cShowing.fnDraw, strText, vecBoxes);
                CNameBoxes vecEmptyBoxes;
                const QImage cWithout = cRenderName(cShowing.fnDraw, "", vecEmptyBoxes);
                const auto bInABox = [&vecBoxes](int iX, int iY)
                {
                    return std::any_of(vecBoxes.begin(), vecBoxes.end(),
                                       [iX, iY](const CXPRect& cBox) {
                                           return iX >= cBox.left && iX < cBox.right && iY >= cBox.top &&
                                                  iY < cBox.bottom;
                                       });
                };
                int iInk = 0;
                int iOutside = 0;
                int iLeftmost = PANEL_SIZE;
                int iRightmost = -1;
                int iTopmost = PANEL_SIZE;
                int iBottommost = -1;
                for (int iY = 0; iY < PANEL_SIZE; ++iY)
                    for (int iX = 0; iX < PANEL_SIZE; ++iX)
                        if (cWith.pixel(iX, iY) != cWithout.pixel(iX, iY))
                        {
                            ++iInk;
                            iLeftmost = std::min(iLeftmost, iX);
                            iRightmost = std::max(iRightmost, iX);
                            iTopmost = std::min(iTopmost, iY);
                            iBottommost = std::max(iBottommost, iY);
                            iOutside += bInABox(iX, iY) ? 0 : 1;
                        }
                const CXPRect& cFirst = vecBoxes.front();
                EXPECT_EQ(iOutside, 0) << "ink to x " << iRightmost << ", the box's right edge at x " << cFirst.right;
                // A long name fills a good part of its box along its line (a name written upwards, the box's
                // height): it is not lost to an ellipsis after a word of its own.
                const bool bUpwards = iBottommost - iTopmost > iRightmost - iLeftmost;
                if (bUpwards)
                    EXPECT_GE(iBottommost - iTopmost, (cFirst.bottom - cFirst.top) / 3) << "the name shows";
                else
                    EXPECT_GE(iRightmost - iLeftmost, (cFirst.right - cFirst.left) / 3) << "the name shows";
            }
}

// Short names in a list row, with letters that rise above the capitals or none: each fits, and is drawn at the
// list's size.
TEST(NameTextRendering, AShortNameThatFitsItsListRowIsDrawnAtTheListsSize)
{
    QImage cImage(PANEL_SIZE, PANEL_SIZE, QImage::Format_ARGB32_Premultiplied);
    QPainter cPainter(&cImage);
    CQtGraphicsContext cContext(cPainter);
    const CDrawRect cRow{10, 10, 180, CScrollableListControl::ROW_HEIGHT};
    for (const char* pchName : {"Hul Bar", "Mok Sub", "Rav Fill", "Wux Amp", "Jux Stage", "Tarsk Delay"})
    {
        const CFittedText cFitted =
            cFitName(cContext, cRow, "Oxygen", 12, pchName, TEXT_SINGLE_LINE | TEXT_MIDDLE | TEXT_LEFT);
        EXPECT_EQ(cFitted.ulSize, 12u) << pchName;
        EXPECT_EQ(cFitted.strText, pchName);
    }
}
