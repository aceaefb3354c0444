// The modules page (a column per loaded module, the module library) and the module export page (the texts and the
// limits a module file carries for each of its outputs): their controls, what they show and where they sit.
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CFaderControl.h"
#include "controls/CLibraryView.h"
#include "controls/CTextControl.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/wux/CWuxDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/wux/CWuxControlPanelPages.h"
#include "panels/wux/WuxEditorConstants.h"
#include "panels/wux/WuxLayout.h"

#include <string>

namespace
{
// Takes the channel's place in a binding when the value belongs to a module as a whole; the
// module's slot then goes in the binding's index.
constexpr int32_t MODULE = CWuxDevice::MODULE_LEVEL_CHANNEL;
constexpr int32_t OBJECT_MODULE_TEXTS = CWuxDevice::OBJECT_MODULE_TEXTS;
constexpr int32_t CODE_EDIT_MODULE = 2;
constexpr int32_t CODE_LOAD_CUSTOM_MODULE = 41;
constexpr int32_t CODE_EXPORT_OUTPUT = 46;
constexpr int32_t CODE_EXPORT_BAND = 47;
constexpr int32_t CODE_LOCK_ALL = 48;
constexpr int32_t CODE_LOCK_HIDE_ALL = 49;
constexpr int32_t CODE_UNLOCK_ALL = 50;
constexpr int32_t CODE_CONTINUE = 51;
constexpr int32_t CODE_CANCEL = 52;
constexpr int32_t CODE_LIBRARY_MODULE = 53;
constexpr int32_t CODE_MODULE_LIBRARY = 54;
// A button whose click toggles without an undo step.
constexpr uint32_t STYLE_TOGGLE = 2;
constexpr uint32_t CENTRED_TEXT = 0x440000;
constexpr uint32_t WRAPPED_TEXT = 0x10440000;
constexpr uint32_t FIXED_TEXT = 0x480004;
constexpr uint32_t CHECK_BOX = 0x440000;
// The limit rows the band buttons come before: the band entry's.
constexpr uint32_t FIRST_BAND_ROW = 54;
// Gaps between the module columns and round them.
constexpr int32_t COLUMN_MARGIN = 6;
// Unscaled, like the margin: both pass through ulScale where they are used. vLayoutModulesPage
// starts the description text at 75, 5 inside this top edge, so the two numbers belong together.
constexpr int32_t COLUMN_TOP = 70;

// One limit control of the export page: a range bound (a field) or a lock or hide flag (a check box).
struct LimitRow
{
    int32_t lObject;
    int32_t lParameter;
    // The crossover rows carry their filter here, 0 or 1; the other rows carry 0. For the band
    // rows this is a starting value that vBindExportBandRows replaces on the finished controls.
    int32_t lIndex;
    // Chooses the control made for the row: nullptr gives a value field, a caption gives a check
    // box with that text. The captions are string literals, so the pointer stays valid after the
    // row is gone.
    const char* pchCaption;
    // Bounds of the value field. Check box rows hold 0 in both, and the page's creation does not
    // read them there.
    int32_t lLow;
    int32_t lHigh;
};

// The rows in their order: a range gives its minimum and maximum, a flag pair its lock and hide.
std::vector<LimitRow> vecLimitRows()
{
    // The order is a contract: a row's place here is its index in m_pcExportLimitControls and,
    // plus one, its number in vLayoutModuleExportPage. The calls below give 68 rows: gain 1 to 6,
    // delay 7 to 10, limiter 11 to 40, crossover 41 to 54, band 55 to 68. Inserting or moving a
    // row shifts those after it, so FIRST_BAND_ROW, EXPORT_LIMIT_CONTROLS and the layout's numbers
    // must change along with it.
    std::vector<LimitRow> vecRows;
    auto fnRange = [&](int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lLow, int32_t lHigh)
    {
        vecRows.push_back({lObject, lParameter, lIndex, nullptr, lLow, lHigh});
        vecRows.push_back({lObject, lParameter + 1, lIndex, nullptr, lLow, lHigh});
    };
    auto fnLock = [&](int32_t lObject, int32_t lParameter, int32_t lIndex = 0) {
        vecRows.push_back({lObject, lParameter, lIndex, "Lock", 0, 0});
    };
    // The hide flag is the parameter right after its lock, and its row follows the lock's row. The
    // layout counts on that when it places a hide as the lock's number plus one.
    auto fnFlags = [&](int32_t lObject, int32_t lParameter, int32_t lIndex = 0)
    {
        fnLock(lObject, lParameter, lIndex);
        vecRows.push_back({lObject, lParameter + 1, lIndex, "Hide", 0, 0});
    };
    constexpr int32_t GAIN = 100;
    constexpr int32_t DELAY = 101;
    constexpr int32_t BAND = 102;
    constexpr int32_t LIMITER = 103;
    constexpr int32_t CROSSOVER = 104;
    // The bounds equal those of the gain field and fader on the modules page, just as the delay
    // range below equals the delay field's there. Change them in both places.
    fnRange(GAIN, 0, 0, -3000, 1500);
    fnFlags(GAIN, 2);
    // Parameters 4 and 6 get a lock without a hide, so they take one row each, 5 and 6.
    fnLock(GAIN, 4);
    fnLock(GAIN, 6);
    fnRange(DELAY, 0, 0, 0, 1300000);
    fnFlags(DELAY, 2);
    for (const int32_t lParameter : {0, 2, 4})
        fnFlags(LIMITER, lParameter);
    // The high band, then the low band: threshold range and flags, then attack, release, clip threshold and
    // clip release flags.
    for (const int32_t lFirst : {6, 18})
    {
        // With a first parameter of 6 the range takes 6 and 7, and the five flag pairs start at 8,
        // 10, 12, 14 and 16. The last hide is therefore 17, and the next band starts at 18. Each
        // band fills twelve rows: 17 to 28, then 29 to 40.
        fnRange(LIMITER, lFirst, 0, -3000, 2200);
        for (int32_t lParameter = lFirst + 2; lParameter <= lFirst + 10; lParameter += 2)
            fnFlags(LIMITER, lParameter);
    }
    for (const int32_t lFilter : {0, 1})
    {
        fnRange(CROSSOVER, 0, lFilter, 1000, 2000000);
        fnFlags(CROSSOVER, 2, lFilter);
        fnFlags(CROSSOVER, 4, lFilter);
    }
    // Filter 1 alone has this pair. It makes rows 53 and 54, the last ones before the band's.
    fnFlags(CROSSOVER, 6, 1);
    // This is row 55, index 54, which is what FIRST_BAND_ROW holds. From here to the end the rows
    // follow the chosen band.
    fnRange(BAND, 0, 0, -3000, 1500);
    fnFlags(BAND, 2);
    fnRange(BAND, 4, 0, 2000, 2000000);
    fnFlags(BAND, 6);
    fnRange(BAND, 9, 0, 40, 12800);
    fnFlags(BAND, 11);
    fnFlags(BAND, 15);
    return vecRows;
}

} // namespace

// Makes a strip for each of the MODULE_SLOTS slots, whether or not a module is loaded there;
// vShowModuleStrips later shows the used ones and vLayoutModulesPage moves them to their columns.
// A strip is bound to its slot, not to its column, so swapping columns needs no new bindings.
void CWuxControlPanel::vCreateModulesPage(CEditorBuilder& cBuilder)
{
    using namespace WuxPages;
    vCreateLibraryView(CODE_LIBRARY_MODULE);
    const CXPRect cKnob = cBuilder.cImageSize(IMAGE_FADER_KNOB_BLUE);
    for (uint32_t ulSlot = 0; ulSlot < MODULE_SLOTS; ++ulSlot)
    {
        const auto lSlot = static_cast<int32_t>(ulSlot);
        CWuxModuleStrip& cStrip = m_acModuleStrips[ulSlot];
        cStrip.pcDescription =
            cBuilder.pcField(CFieldRow{.cBinding = {MODULE, OBJECT_MODULE_TEXTS, CWuxDevice::MODULE_DESCRIPTION, lSlot},
                                       .lWidth = 90,
                                       .lHeight = 20,
                                       .ulStyle = FIXED_TEXT,
                                       .lFontPoints = 8,
                                       .ulPages = MODULES});
        // The field and the fader after it share one binding, so they are two views of the same
        // gain. Mind the argument order: the field takes its lower bound first, the fader its
        // upper one.
        cStrip.pcGain =
            cBuilder.pcField(cValueField({MODULE, CWuxDevice::OBJECT_GAIN, 0, lSlot}, -3000, 1500, MODULES));
        // The knob image's own width, at any scale.
        cStrip.pcFader = pcAdd(std::make_unique<CFaderControl>(
                                   this, CXPRect{0, 0, cKnob.right, 200}, cBuilder.pcImage(IMAGE_FADER_KNOB_BLUE),
                                   cBinding(MODULE, CWuxDevice::OBJECT_GAIN, 0, lSlot), 0, 1500, -3000),
                               MODULES);
        cStrip.pcMute = cBuilder.pcButton(cImageButton({MODULE, CWuxDevice::OBJECT_GAIN, 1, lSlot}, IMAGE_MUTE_OFF,
                                                       IMAGE_MUTE_ON, 0xFF800000, MODULES));
        cStrip.pcDelay =
            cBuilder.pcField(cValueField({MODULE, CWuxDevice::OBJECT_DELAY, 0, lSlot}, 0, 1300000, MODULES, 60));
        cStrip.pcPolarity = cBuilder.pcButton(cImageButton({MODULE, CWuxDevice::OBJECT_GAIN, 2, lSlot}, IMAGE_PHASE_OFF,
                                                           IMAGE_PHASE_ON, 0xFFD0D000, MODULES));
        CButtonRow cEdit = cCommand(CODE_EDIT_MODULE, 60, 20, "Edit", 9, NO_IMAGE, MODULES);
        // The strips' Edit buttons share one command code, so the index is what tells which module
        // was meant. It has to be set before pcButton builds the control from this row.
        cEdit.cBinding.lIndex = lSlot;
        cStrip.pcEdit = cBuilder.pcButton(cEdit);
        cStrip.pcName =
            cBuilder.pcField(CFieldRow{.cBinding = {MODULE, OBJECT_MODULE_TEXTS, CWuxDevice::MODULE_NAME, lSlot},
                                       .lWidth = 90,
                                       .lHeight = 20,
                                       .lHigh = 1300000,
                                       .ulStyle = VALUE_FIELD,
                                       .lFontPoints = 8,
                                       .ulPages = MODULES});
        cStrip.pcName->m_cFillColour = CXPColour{255, 0xDD, 0xDD, 0xDD};
        cStrip.pcDisplay = pcAdd(std::make_unique<CCheckBoxControl>(
                                     this, "Display Module",
                                     cBinding(MODULE, OBJECT_MODULE_TEXTS, CWuxDevice::MODULE_SYSTEM_VIEW_ICON, lSlot),
                                     CEditorBuilder::cSize(80, 15), CHECK_BOX),
                                 MODULES);
        cStrip.pcDisplay->m_cFont.lSize = 800;
    }
    m_pcLoadCustomModuleButton =
        cBuilder.pcButton(cCommand(CODE_LOAD_CUSTOM_MODULE, 100, 18, "Load Custom Module", 8, NO_IMAGE, MODULES));
    m_pcModuleLibraryButton =
        cBuilder.pcButton(cCommand(CODE_MODULE_LIBRARY, 100, 18, "Module Library", 8, NO_IMAGE, MODULES, STYLE_TOGGLE));
    // Being on the page does not yet make the library visible: vShowModuleStrips also asks for
    // m_bLibraryViewShown.
    vAddToPages(m_pcLibraryView, MODULES);
}

void CWuxControlPanel::vCreateModuleExportPage(CEditorBuilder& cBuilder)
{
    using namespace WuxPages;
    // The binding names no slot. vSelectModule writes the slot into the texts made here once a
    // module is chosen.
    auto fnText = [&](int32_t lParameter, int32_t lWidth, int32_t lHeight, uint32_t ulStyle, uint32_t ulPages)
    {
        return cBuilder.pcField(CFieldRow{.cBinding = {MODULE, OBJECT_MODULE_TEXTS, lParameter},
                                          .lWidth = lWidth,
                                          .lHeight = lHeight,
                                          .ulStyle = ulStyle,
                                          .lFontPoints = 11,
                                          .ulPages = ulPages});
    };
    // Belongs to the OUTPUT_PROC page, unlike the other texts made here, yet follows the selected
    // module along with them.
    m_pcModuleDescriptionText = fnText(CWuxDevice::MODULE_DESCRIPTION, 100, 60, STATUS_LINE, OUTPUT_PROC);
    // Starts without entries; vFillPage45ModuleOutputList fills it with the outputs of the
    // selected module.
    m_pcExportOutputSelector =
        pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(100, 15),
                                                 cBinding(WuxEditor::DEVICE, 0, CODE_EXPORT_OUTPUT),
                                                 cBuilder.ulBrandColour(), CComboBoxControl::STYLE_NO_UNDO),
              MODULE_EDITOR);
    auto fnButton = [&](int32_t lCode, int32_t lWidth, const char* pchCaption)
    { return cBuilder.pcButton(cCommand(lCode, lWidth, 20, pchCaption, 10, NO_IMAGE, MODULE_EDITOR)); };
    m_pcExportContinueButton = fnButton(CODE_CONTINUE, 95, "Continue");
    m_pcExportCancelButton = fnButton(CODE_CANCEL, 95, "Cancel");
    m_pcLockAllButton = fnButton(CODE_LOCK_ALL, 200, "Lock all in Channel");
    m_pcLockHideAllButton = fnButton(CODE_LOCK_HIDE_ALL, 200, "Lock + hide all in Channel");
    m_pcUnlockAllButton = fnButton(CODE_UNLOCK_ALL, 200, "Unlock all in Channel");
    m_pcExportChannelNameText = fnText(CWuxDevice::MODULE_OUTPUT_NAME, 220, 60, CENTRED_TEXT, MODULE_EDITOR);
    m_pcExportDescriptionText = fnText(CWuxDevice::MODULE_DESCRIPTION, 220, 60, CENTRED_TEXT, MODULE_EDITOR);
    m_pcExportProtectionText = fnText(CWuxDevice::MODULE_PROTECTION, 220, 60, CENTRED_TEXT, MODULE_EDITOR);
    m_pcExportNotesText = fnText(CWuxDevice::MODULE_NOTES, 215, 190, WRAPPED_TEXT, MODULE_EDITOR);
    m_pcExportFileVersionText = fnText(CWuxDevice::MODULE_FILE_VERSION, 100, 60, FIXED_TEXT, MODULE_EDITOR);
    const std::vector<LimitRow> vecRows = vecLimitRows();
    // vecRows is read without a bounds check, so EXPORT_LIMIT_CONTROLS must not exceed the 68 rows
    // that vecLimitRows gives. It must not be smaller either, because the layout places rows up to
    // 68.
    for (uint32_t ulRow = 0; ulRow < EXPORT_LIMIT_CONTROLS; ++ulRow)
    {
        if (ulRow == FIRST_BAND_ROW)
            for (uint32_t ulBand = 0; ulBand < EXPORT_BANDS; ++ulBand)
            {
                const std::string strCaption = std::to_string(ulBand + 1);
                // Made without a caption because the number is put together at run time and set on
                // the finished button. Captions count from 1 and the index from 0: the button "1"
                // sends index 0.
                CButtonRow cBand = cCommand(CODE_EXPORT_BAND, 20, 20, "", 10, lQovOnImage(), MODULE_EDITOR);
                cBand.cBinding.lIndex = static_cast<int32_t>(ulBand);
                m_pcExportBandButton[ulBand] = cBuilder.pcButton(cBand);
                m_pcExportBandButton[ulBand]->m_strText = CXPString(strCaption);
            }
        const LimitRow& cRow = vecRows[ulRow];
        // The limits start out bound to channel 0. vSelectModule leaves these bindings alone, and
        // vBindExportBandRows changes just the index, for the band rows.
        const CControlBinding cLimit = cBinding(0, cRow.lObject, cRow.lParameter, cRow.lIndex);
        if (cRow.pchCaption == nullptr)
            m_pcExportLimitControls[ulRow] =
                pcAdd(std::make_unique<CTextControl>(this, CEditorBuilder::cSize(60, 20), cLimit, cRow.lLow, cRow.lHigh,
                                                     nullptr, VALUE_FIELD),
                      MODULE_EDITOR);
        else
            m_pcExportLimitControls[ulRow] =
                pcAdd(std::make_unique<CCheckBoxControl>(this, cRow.pchCaption, cLimit, CEditorBuilder::cSize(50, 10),
                                                         CHECK_BOX),
                      MODULE_EDITOR);
    }
}

// Points the six module texts at the slot by rewriting the index in their bindings, and stores the
// slot. vFillPage45ModuleOutputList reads the stored slot, so it has to run after this. Nothing is
// redrawn or refilled here.
void CWuxControlPanel::vSelectModule(uint32_t ulSlot)
{
    const auto lSlot = static_cast<int32_t>(ulSlot);
    for (CTextControl* pcText : {m_pcModuleDescriptionText, m_pcExportNotesText, m_pcExportFileVersionText,
                                 m_pcExportChannelNameText, m_pcExportDescriptionText, m_pcExportProtectionText})
        pcText->m_cBinding.m_lIndex = lSlot;
    m_ulSelectedModule = ulSlot;
}

// Makes rows 55 to 68 show and edit the limits of one band by changing the index in their
// bindings. The rows before them must stay untouched, since the crossover rows use the same index
// for their filter.
void CWuxControlPanel::vBindExportBandRows(int32_t lPosition)
{
    for (uint32_t ulRow = FIRST_BAND_ROW; ulRow < EXPORT_LIMIT_CONTROLS; ++ulRow)
        m_pcExportLimitControls[ulRow]->m_cBinding.m_lIndex = lPosition;
}

// Rebuilds the selector's entries from names given in the order of the module's ways, then asks
// for a redraw if a core is present. The names and m_aucChannelOutputs are matched by position.
void CWuxControlPanel::vFillPage45ModuleOutputList(std::vector<std::string> vecNames)
{
    m_pcExportOutputSelector->vClearItems();
    // The modulo keeps the index inside the array even if the stored slot is out of range.
    const ModuleInfo& cModule = m_pcDevice->m_acModules[m_ulSelectedModule % MODULE_SLOTS];
    // An empty name is left out without shifting the others: "Low", "", "High" give two entries,
    // carrying m_aucChannelOutputs[0] and [2]. Names beyond the module's outputs get no entry.
    for (size_t ulWay = 0; ulWay < vecNames.size() && ulWay < cModule.m_aucChannelOutputs.size(); ++ulWay)
        if (!vecNames[ulWay].empty())
            m_pcExportOutputSelector->vAddItem(CXPString(vecNames[ulWay]), cModule.m_aucChannelOutputs[ulWay]);
    // Has to come after the loop, which still reads the names. The stored list keeps the empty
    // names too, so its positions go on matching the ways.
    m_vecModuleOutputNames = std::move(vecNames);
    if (m_pcCore != nullptr)
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

// Sets the visibility of the strips in both directions, so it can be called again after a module
// is loaded or removed. With bShow false the strips and the library are hidden whatever the device
// holds.
void CWuxControlPanel::vShowModuleStrips(bool bShow)
{
    for (uint32_t ulSlot = 0; ulSlot < MODULE_SLOTS; ++ulSlot)
    {
        // The slot count is tested first, so bIsModuleSlotUsed is asked only about slots the
        // device has.
        const bool bShown =
            bShow && ulSlot < m_pcDevice->ulGetNumModuleSlots() && m_pcDevice->bIsModuleSlotUsed(ulSlot);
        const CWuxModuleStrip& cStrip = m_acModuleStrips[ulSlot];
        // The strip's members point to different control classes, and a braced list in a loop
        // needs a single element type, hence the casts to the common base.
        for (CBaseControl* pcControl :
             {static_cast<CBaseControl*>(cStrip.pcDescription), static_cast<CBaseControl*>(cStrip.pcGain),
              static_cast<CBaseControl*>(cStrip.pcFader), static_cast<CBaseControl*>(cStrip.pcMute),
              static_cast<CBaseControl*>(cStrip.pcDelay), static_cast<CBaseControl*>(cStrip.pcPolarity),
              static_cast<CBaseControl*>(cStrip.pcEdit), static_cast<CBaseControl*>(cStrip.pcName),
              static_cast<CBaseControl*>(cStrip.pcDisplay)})
            pcControl->vSetVisible(bShown);
    }
    m_pcLibraryView->vSetVisible(bShow && m_bLibraryViewShown);
}

// Hides the buttons of bands the selected output does not have and never shows one. With 10 bands,
// the buttons from index 10 on go. A button hidden earlier stays hidden here, so the page's
// controls must be made visible before this call.
void CWuxControlPanel::vShowExportBandButtons(bool bShow)
{
    // Inputs have no output bands to count. The test also keeps the unsigned subtraction below
    // from wrapping round to a huge output number.
    if (!bShow || m_ulSelectedChannel < INPUTS)
        return;
    const uint32_t ulBands = m_pcDevice->ulGetOutputEQBandCount(m_ulSelectedChannel - INPUTS);
    for (uint32_t ulBand = ulBands; ulBand < EXPORT_BANDS; ++ulBand)
        m_pcExportBandButton[ulBand]->vSetVisible(false);
}

// Splits the panel's width into one column per output, with a margin before and after each. Nine
// margins are taken off, which fits eight columns. At scale 1 with a width of 1000 and 8 outputs,
// a column is (1000 - 54) / 8 = 118 wide: column 0 runs from 6 to 124, column 1 from 130 to 248.
// vLayoutModulesPage repeats this sum for its centres, so change both together.
CXPRect CWuxControlPanel::cModuleColumn(int32_t lColumn) const
{
    const uint32_t ulOutputs = m_pcDevice->ulGetNumOutputs();
    // Avoids dividing by zero. lModuleColumnAt treats the empty rectangle as no hit.
    if (ulOutputs == 0)
        return {};
    const int32_t lMargin = ulScale(COLUMN_MARGIN);
    const auto lWidth = static_cast<int32_t>(static_cast<uint32_t>(m_lWidth - 9 * lMargin) / ulOutputs);
    return CXPRect{lColumn * lWidth + (lColumn + 1) * lMargin, ulScale(COLUMN_TOP), (lColumn + 1) * (lWidth + lMargin),
                   m_lHeight - lMargin};
}

// Tests as many columns as there are loaded modules, so the free space to their right is no hit. A
// point in a margin between columns, or above or below them, gives -1 too.
int32_t CWuxControlPanel::lModuleColumnAt(const CXPPoint& cPoint) const
{
    const auto lColumns = static_cast<int32_t>(m_pcDevice->ulGetLoadedModuleCount());
    for (int32_t lColumn = 0; lColumn < lColumns; ++lColumn)
        if (const CXPRect cColumn = cModuleColumn(lColumn); !cColumn.bIsEmpty() && cColumn.bContains(cPoint))
            return lColumn;
    return -1;
}

// On the modules page, a caption belonging to a strip control is confined to that module's column,
// so it cannot run into the neighbouring one. Other controls and other pages get the panel's usual
// caption bounds.
CXPRect CWuxControlPanel::cGetControlCaptionBounds(const CBaseControl& cControl)
{
    const CXPRect cBounds = cGetCaptionBounds();
    if (m_ulCurrentPage != PAGE_MODULES)
        return cBounds;
    for (uint32_t ulSlot = 0; ulSlot < MODULE_SLOTS; ++ulSlot)
    {
        const CWuxModuleStrip& cStrip = m_acModuleStrips[ulSlot];
        // The control is looked up by address, so a control added to the strip must be added here
        // as well as in vShowModuleStrips.
        const std::initializer_list<const CBaseControl*> lstStrip{
            cStrip.pcDescription, cStrip.pcGain, cStrip.pcFader, cStrip.pcMute,   cStrip.pcDelay,
            cStrip.pcPolarity,    cStrip.pcEdit, cStrip.pcName,  cStrip.pcDisplay};
        if (std::find(lstStrip.begin(), lstStrip.end(), &cControl) == lstStrip.end())
            continue;
        // Inside the frame's outline.
        const CXPRect cColumn = cModuleColumn(static_cast<int8_t>(m_pcDevice->lGetModulePosition(ulSlot)));
        const int32_t lLine = ulScale(1);
        const int32_t lLeft = std::max(cBounds.left, cColumn.left + lLine);
        const int32_t lTop = std::max(cBounds.top, cColumn.top + lLine);
        // The outer std::max calls keep the rectangle from turning inside out when column and
        // panel do not overlap. A position of -1 gives a column whose right edge is 0; with bounds
        // starting at 0, left and right both become 0, an empty area.
        return CXPRect{lLeft, lTop, std::max(lLeft, std::min(cBounds.right, cColumn.right - lLine)),
                       std::max(lTop, std::min(cBounds.bottom, cColumn.bottom - lLine))};
    }
    return cBounds;
}

// Drags a module column with the left button: a press picks the module, each move into another
// column swaps at once, and a release ends it. Dragging from column 0 to column 2 through column 1
// thus makes two swaps, 0 with 1 and then 1 with 2.
void CWuxControlPanel::vDragModuleColumns(int32_t lType, const CXPPoint& cPoint)
{
    if (m_ulCurrentPage != PAGE_MODULES)
        return;
    if (lType == MOUSE_LEFT_UP)
    {
        // Done before the column lookup, so a release ends the drag wherever the pointer is.
        m_lDraggedModule = -1;
        return;
    }
    const int32_t lColumn = lModuleColumnAt(cPoint);
    // A press on a control belongs to that control, so a drag starts only on the bare part of a
    // column. What is kept is the module, not the column, because its column changes during the
    // drag.
    if (lType == MOUSE_LEFT_DOWN && pcGetHoverControl() == nullptr && pcGetCaptureControl() == nullptr && lColumn >= 0)
        m_lDraggedModule = static_cast<int8_t>(m_pcDevice->lGetModuleAtPosition(static_cast<uint32_t>(lColumn)));
    if (lType != MOUSE_MOVE || m_lDraggedModule < 0 || lColumn < 0)
        return;
    // The position is looked up afresh on each move, since an earlier swap may have changed it.
    // Once the module is in the pointer's column the two are equal, and further moves there do
    // nothing.
    const auto lFrom = static_cast<int8_t>(m_pcDevice->lGetModulePosition(static_cast<uint32_t>(m_lDraggedModule)));
    if (lFrom == lColumn || lFrom < 0)
        return;
    m_pcDevice->vSwapModulePositions(static_cast<uint32_t>(lFrom), static_cast<uint32_t>(lColumn));
    // The size stays the same; the call is made to lay the strips out again at their swapped
    // positions before the redraw.
    vSetSize(CXPRect{0, 0, m_lWidth, m_lHeight});
    if (m_pcCore != nullptr)
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

// Places each used strip in the column of its module's position. The controls are chained: fader,
// gain, polarity, mute, delay and display hang on one another, as do description, name and Edit.
// Each step reads a rectangle the step before has just set, so the order matters.
void CWuxControlPanel::vLayoutModulesPage(int32_t lWidth, int32_t lHeight)
{
    using namespace WuxLayout;
    const uint32_t ulOutputs = m_pcDevice->ulGetNumOutputs();
    const int32_t lMargin = ulScale(COLUMN_MARGIN);
    // Without outputs the width is 0 and the loop below does not run, so just the library view is
    // placed.
    const auto lColumn =
        ulOutputs != 0 ? static_cast<int32_t>(static_cast<uint32_t>(lWidth - 9 * lMargin) / ulOutputs) : 0;
    const int32_t lPitch = lColumn + lMargin;
    const CXPRect cKnob = cImageRect(IMAGE_FADER_KNOB_RED);
    const CXPRect cPhase = cImageRect(IMAGE_PHASE_ON);
    const int32_t lMuteHeight = cImageRect(IMAGE_MUTE_ON).bottom;
    for (uint32_t ulSlot = 0; ulSlot < MODULE_SLOTS && ulSlot < ulOutputs; ++ulSlot)
    {
        if (!m_pcDevice->bIsModuleSlotUsed(ulSlot))
            continue;
        const int32_t lPosition = static_cast<int8_t>(m_pcDevice->lGetModulePosition(ulSlot));
        // The right edge of the column less half its width. With a column of 118 and a margin of
        // 6, position 0 gives 124 - 59 = 65, the middle of 6 to 124.
        const int32_t lCentre = (lPosition + 1) * lPitch - lColumn / 2;
        const CWuxModuleStrip& cStrip = m_acModuleStrips[ulSlot];
        vSetOrdered(cStrip.pcFader, lCentre - cKnob.right / 2, ulScale(150), lCentre + cKnob.right / 2,
                    lHeight - ulScale(150));
        const CXPRect& cFader = cStrip.pcFader->m_cRect;
        const int32_t lFaderCentre = cFader.left + lWidthOf(cStrip.pcFader) / 2;
        vCentreKeep(cStrip.pcGain, lFaderCentre, cFader.bottom + ulScale(5));
        vCentreImage(cStrip.pcPolarity, lFaderCentre, cStrip.pcGain->m_cRect.bottom + ulScale(10), cPhase);
        const CXPRect& cPolarity = cStrip.pcPolarity->m_cRect;
        // Takes its left and right edges from the polarity button, and the delay field takes them
        // from here in turn, so the three stand flush.
        vSetOrdered(cStrip.pcMute, cPolarity.left, cPolarity.bottom + ulScale(10), cPolarity.right,
                    cPolarity.bottom + ulScale(10) + lMuteHeight);
        const CXPRect& cMute = cStrip.pcMute->m_cRect;
        vSetOrdered(cStrip.pcDelay, cMute.left, cMute.bottom + ulScale(25), cMute.right,
                    cMute.bottom + ulScale(25) + lHeightOf(cStrip.pcDelay));
        vCentreKeep(cStrip.pcDescription, lCentre, ulScale(75));
        vCentreKeep(cStrip.pcName, lCentre, cStrip.pcDescription->m_cRect.bottom + ulScale(5));
        vCentreKeep(cStrip.pcEdit, lCentre, cStrip.pcName->m_cRect.bottom + ulScale(5));
        const CXPRect& cDelay = cStrip.pcDelay->m_cRect;
        // Wider than the delay field by 20 on either side, to make room for the caption beside the
        // box.
        vSetOrdered(cStrip.pcDisplay, cDelay.left - ulScale(20), cDelay.bottom + ulScale(10),
                    cDelay.right + ulScale(20), cDelay.bottom + ulScale(10) + lHeightOf(cStrip.pcDisplay));
    }
    // Hangs below the library button, so that button must have its place before this runs.
    vSetOrdered(m_pcLibraryView, lWidth - ulScale(250), m_pcModuleLibraryButton->m_cRect.bottom + ulScale(1),
                lWidth - ulScale(2), lHeight - ulScale(302));
    // After the resize, since the old scroll offset may no longer suit the new height.
    m_pcLibraryView->vClampScroll(CLibraryView::SECTION_TREE);
}

void CWuxControlPanel::vLayoutModuleExportPage(int32_t lWidth, int32_t lHeight)
{
    using namespace WuxLayout;
    vPlace(m_pcExportOutputSelector, lWidth - ulScale(110), ulScale(85));
    vPlace(m_pcLockAllButton, ulScale(580), ulScale(520));
    vPlace(m_pcLockHideAllButton, ulScale(580), m_pcLockAllButton->m_cRect.bottom + ulScale(5));
    vPlace(m_pcUnlockAllButton, ulScale(580), m_pcLockHideAllButton->m_cRect.bottom + ulScale(5));
    const CXPRect& cUnlock = m_pcUnlockAllButton->m_cRect;
    // At the row "Continue" stood in before this pass.
    vSetOrdered(m_pcExportCancelButton, cUnlock.left, m_pcExportContinueButton->m_cRect.top,
                cUnlock.left + lWidthOf(m_pcExportCancelButton), m_pcExportContinueButton->m_cRect.bottom);
    vPlace(m_pcExportContinueButton, cUnlock.right - lWidthOf(m_pcExportContinueButton), cUnlock.bottom + ulScale(5));
    // The module texts line up with the linked names of the first channel strip, so that control
    // must already be laid out.
    const CXPRect& cName = m_acStrips[0].pcLinkedNames->m_cRect;
    vSetOrdered(m_pcExportChannelNameText, cName.left, cName.top, cName.left + lWidthOf(m_pcExportChannelNameText),
                cName.bottom);
    // The order of the pairs matters: the protection text stands beside the description, which the
    // first round has just placed. Each is 220 wide, from 6 to 226 past its neighbour.
    for (auto [pcText, pcBeside] : {std::pair{m_pcExportDescriptionText, m_pcExportChannelNameText},
                                    std::pair{m_pcExportProtectionText, m_pcExportDescriptionText}})
    {
        const CXPRect& cBeside = pcBeside->m_cRect;
        vSetOrdered(pcText, cBeside.right + ulScale(6), cBeside.top, cBeside.right + ulScale(226), cBeside.bottom);
    }
    vSetOrdered(m_pcExportNotesText, ulScale(345), ulScale(440), ulScale(560), ulScale(630));
    vSetOrdered(m_pcExportFileVersionText, ulScale(20), lHeight - ulScale(25), ulScale(120), lHeight - ulScale(5));

    // Rows by their number from 1; each keeps its size.
    auto R = [this](uint32_t ulRow) -> const CXPRect& { return m_pcExportLimitControls[ulRow - 1]->m_cRect; };
    // The left and top passed in are mostly taken from other rows through R, which gives the
    // rectangle as it is at that moment. A row must therefore be placed before those that lean on
    // it.
    auto P = [this](uint32_t ulRow, int32_t lLeft, int32_t lTop)
    { vPlace(m_pcExportLimitControls[ulRow - 1], lLeft, lTop); };
    const int32_t l5 = ulScale(5);
    const int32_t l15 = ulScale(15);
    const int32_t l20 = ulScale(20);
    const int32_t l30 = ulScale(30);
    // A minimum with its maximum below, and the lock beside the minimum.
    auto fnRange = [&](uint32_t ulMinimum, int32_t lLeft, int32_t lTop)
    {
        // At scale 1, row 1 at 60, 170 is a field of 60 by 20, so its maximum lands at 60, 195 and
        // its lock at 140, 175. The 5 centres a check box 10 high on a field 20 high. The lock
        // must be the row two after the minimum, which is how vecLimitRows orders them.
        P(ulMinimum, lLeft, lTop);
        P(ulMinimum + 1, R(ulMinimum).left, R(ulMinimum).bottom + l5);
        P(ulMinimum + 2, R(ulMinimum).right + l20, R(ulMinimum).top + l5);
    };
    fnRange(1, ulScale(60), ulScale(170));
    // The hide goes 15 below the lock. At scale 1 the lock ends at 185, so the hide starts at 200,
    // which is 5 below the top of the maximum and so centred on it.
    P(4, R(3).left, R(3).bottom + l15);
    P(5, R(2).left, R(2).bottom + l30);
    P(6, R(3).left, R(5).top);
    fnRange(7, ulScale(60), ulScale(355));
    P(10, R(9).left, R(9).bottom + l15);
    for (const auto& [ulLock, lLeft] : {std::pair{11u, 225}, std::pair{13u, 340}, std::pair{15u, 455}})
    {
        // These limiter flags have no range of their own, so the hide stands to the right of its
        // lock instead of below it.
        P(ulLock, ulScale(lLeft), ulScale(170));
        P(ulLock + 1, R(ulLock).right + l5, R(ulLock).top);
    }
    // The low band, rows 29 to 40, is placed before the high band, rows 17 to 28, because the high
    // band takes its left edge and its line heights from it.
    fnRange(29, ulScale(250), R(11).bottom + ulScale(40));
    P(32, R(30).right + l20, R(30).top + l5);
    // From here the flag pairs form a grid of two by two, lock above hide: attack on the left and
    // release on the right, with clip threshold and clip release below them.
    P(33, R(30).left, R(30).bottom + l30);
    P(34, R(33).left, R(33).bottom + l15);
    P(35, R(31).left, R(33).top);
    P(36, R(35).left, R(34).top);
    P(37, R(33).left, R(34).bottom + l30);
    P(38, R(37).left, R(37).bottom + l15);
    P(39, R(35).left, R(37).top);
    P(40, R(35).left, R(38).top);
    // The high band mirrors the low band's grid, shifted to the right. The tops come from the low
    // band's rows, so moving that band moves both.
    P(17, R(31).right + ulScale(40), R(29).top);
    P(18, R(17).left, R(17).bottom + l5);
    P(19, R(17).right + l20, R(31).top);
    P(20, R(18).right + l20, R(32).top);
    P(21, R(18).left, R(33).top);
    P(22, R(18).left, R(34).top);
    P(23, R(19).left, R(21).top);
    P(24, R(23).left, R(22).top);
    P(25, R(21).left, R(37).top);
    P(26, R(25).left, R(38).top);
    P(27, R(23).left, R(25).top);
    P(28, R(27).left, R(26).top);
    // The crossover rows: frequency range and its flags, then the type's flags beside them.
    for (const auto& [ulFirst, lTop] : {std::pair{41u, ulScale(470)}, std::pair{47u, R(41).bottom + ulScale(90)}})
    {
        fnRange(ulFirst, ulScale(60), lTop);
        // The range's hide goes beside the maximum. The next two rows, the type's lock and hide,
        // form a column to the right of the range's lock.
        P(ulFirst + 3, R(ulFirst + 1).right + l20, R(ulFirst + 1).top + l5);
        P(ulFirst + 4, R(ulFirst + 2).right + l15, R(ulFirst + 2).top);
        P(ulFirst + 5, R(ulFirst + 4).left, R(ulFirst + 4).bottom + l15);
    }
    // The extra pair of filter 1, one column further right, level with rows 51 and 52.
    P(53, R(51).right + l15, R(51).top);
    P(54, R(53).left, R(52).top);

    // The band buttons in two rows of eight, from where the band rows stood before this pass.
    const int32_t lBandLeft = R(55).left - l30;
    for (uint32_t ulBand = 0; ulBand < EXPORT_BANDS; ++ulBand)
    {
        CButtonControl* pcBand = m_pcExportBandButton[ulBand];
        // Bands 0 and 8 start a row; the others follow the button before them. Band 0 takes the
        // first branch, so the index ulBand - 1 never drops below 0.
        const int32_t lLeft = ulBand % 8 == 0 ? lBandLeft : m_pcExportBandButton[ulBand - 1]->m_cRect.right + l5;
        vPlace(pcBand, lLeft, ulScale(ulBand < 8 ? 170 : 200));
    }
    fnRange(55, ulScale(615), ulScale(240));
    P(58, R(57).left, R(56).top + l5);
    for (const uint32_t ulMinimum : {59u, 63u})
    {
        // Each block starts 30 below the hide that ends the block before it, row 58 or row 62. At
        // scale 1 row 58 ends at 280, so row 59 starts at 310.
        P(ulMinimum, R(55).left, R(ulMinimum - 1).bottom + l30);
        P(ulMinimum + 1, R(55).left, R(ulMinimum).bottom + l5);
        P(ulMinimum + 2, R(ulMinimum).right + l20, R(ulMinimum).top + l5);
        P(ulMinimum + 3, R(ulMinimum + 1).right + l20, R(ulMinimum + 1).top + l5);
    }
    // The last pair has no range and keeps to the flags' column. Both rows are measured from the
    // bottom of row 64: 30 below for the lock, 55 for the hide, which leaves the usual gap of 15
    // between boxes 10 high.
    P(67, R(66).left, R(64).bottom + l30);
    P(68, R(66).left, R(64).bottom + ulScale(55));
}
