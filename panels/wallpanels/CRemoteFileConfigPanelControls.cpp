// The editor's fifty controls, made once at the origin in their design sizes and in this order, which is the
// order of the control list: the layout moves them, the refresh shows and hides them.
#include "panels/wallpanels/CRemoteFileConfigPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CLoadProgressControl.h"
#include "controls/CRemoteBasicPageListControl.h"
#include "controls/CRemoteDeviceComboBoxControl.h"
#include "controls/CRemotePageListControl.h"
#include "controls/CSourceSelectListControl.h"
#include "controls/CTextControl.h"
#include "controls/CUserListControl.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/wallpanels/WallPanelEditorConstants.h"

namespace
{
// Text fields with a rounded black background and the text at the left; gain fields add " dB", whole decibels
// and dragging.
constexpr uint32_t TEXT_FIELD_STYLE = 0x460000;
// Holds every bit of TEXT_FIELD_STYLE plus 0x1401, so a change to the look they share has to be
// made in both.
constexpr uint32_t GAIN_FIELD_STYLE = 0x461401;
constexpr int32_t LOCK_CODE_DIGITS = 6;
constexpr int32_t FILE_BUTTON_CAPTION_SIZE = 9;
constexpr int32_t SMALL_BUTTON_CAPTION_SIZE = 10;

// Each control of this panel gets its binding here. The method number given is also the key by
// which pcGetControl, pcGetButton and cGetPopupAnchor find the control later.
CControlBinding cCoreBinding(int32_t lMethod)
{
    return CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0);
}

// A design size at the origin.
CXPRect cSize(int32_t lWidth, int32_t lHeight)
{
    // Sizes are given in design units and pass through ulScale, so callers must not scale them
    // beforehand.
    return CXPRect{0, 0, ulScale(lWidth), ulScale(lHeight)};
}
} // namespace

// pcAddControl takes over the button and appends it to the control list; the pointer returned is
// only a reference to it and goes stale once vRemoveAllControls has run. The same holds for each
// control made below.
CButtonControl* CRemoteFileConfigPanel::pcAddTextButton(int32_t lWidth, int32_t lHeight, int32_t lMethod,
                                                        const char* pchCaption, uint32_t ulStyle, int32_t lCaptionSize)
{
    auto* pcButton = pcAddControl(std::make_unique<CButtonControl>(
        this, cSize(lWidth, lHeight), cCoreBinding(lMethod), nullptr, nullptr, m_pcCore->ulGetButtonColour(), ulStyle));
    pcButton->m_strText = pchCaption;
    pcButton->m_ulFontSize = lCaptionSize;
    return pcButton;
}

CButtonControl* CRemoteFileConfigPanel::pcAddImageButton(int32_t lMethod, const CXPImage& cImage)
{
    // The button takes the picture's own pixel size, without ulScale, unlike the controls sized by
    // cSize.
    const CXPRect cRect{0, 0, static_cast<int32_t>(cImage.ulGetWidth()), static_cast<int32_t>(cImage.ulGetHeight())};
    // The button is given the picture's address, twice, and not a share in it. The picture must
    // therefore outlive the button, which is why the panel holds m_pcAddImage and m_pcRemoveImage
    // for its whole life.
    return pcAddControl(std::make_unique<CButtonControl>(this, cRect, cCoreBinding(lMethod), &cImage, &cImage,
                                                         m_pcCore->ulGetButtonColour(), 0));
}

// Called once each for the preset, gain and source editors, and each time with the same core
// method. Code that needs one particular colour button has to use its member pointer, as a lookup
// by method cannot tell them apart.
CButtonControl* CRemoteFileConfigPanel::pcAddColourButton()
{
    return pcAddControl(std::make_unique<CButtonControl>(
        this, cSize(30, 20), cCoreBinding(CORE_METHOD_SELECT_ITEM_COLOUR), nullptr, nullptr, ulGetBrandColour(), 0));
}

// The lower bound is the same for every gain field and only the upper one is the caller's:
// HIGHEST_GAIN for the minimum and maximum, HIGHEST_OFFSET for the display offset.
CTextControl* CRemoteFileConfigPanel::pcAddGainField(int32_t lMethod, int32_t lHighest)
{
    return pcAddControl(std::make_unique<CTextControl>(
        this, cSize(50, 15), cCoreBinding(lMethod), WallPanelEditor::LOWEST_GAIN, lHighest, nullptr, GAIN_FIELD_STYLE));
}

// Makes the lists of gains, outputs, sources and meters alike; all are 150 wide and differ in
// height, method and style.
CDeviceGainListControl* CRemoteFileConfigPanel::pcAddGainList(int32_t lHeight, int32_t lMethod, uint32_t ulStyle)
{
    return pcAddControl(
        std::make_unique<CDeviceGainListControl>(this, cSize(150, lHeight), cCoreBinding(lMethod), ulStyle));
}

// Makes the first eight entries of the control list. Its buttons carry STYLE_NO_UNDO, while the
// buttons that add and remove users, pages, items and targets are made without it.
void CRemoteFileConfigPanel::vCreateFileControls()
{
    constexpr uint32_t NO_UNDO = CButtonControl::STYLE_NO_UNDO;
    m_pcStoreRemoteFileButton =
        pcAddTextButton(100, 30, CORE_METHOD_STORE_REMOTE_FILE, "Store Remote File", NO_UNDO, FILE_BUTTON_CAPTION_SIZE);
    m_pcLoadRemoteFileButton =
        pcAddTextButton(100, 30, CORE_METHOD_LOAD_REMOTE_FILE, "Load Remote File", NO_UNDO, FILE_BUTTON_CAPTION_SIZE);
    m_pcDeleteRemoteFileButton = pcAddTextButton(100, 30, CORE_METHOD_DELETE_REMOTE_FILE, "Delete Remote File", NO_UNDO,
                                                 FILE_BUTTON_CAPTION_SIZE);
    m_pcStorageDeviceCombo = pcAddControl(std::make_unique<CRemoteDeviceComboBoxControl>(
        this, cSize(180, 15), cCoreBinding(CORE_METHOD_SELECT_REMOTE_FILE_DEVICE), m_pcCore->ulGetAccentColour(), 0));
    // Loops over the addresses of the two members so that each new field is stored straight into
    // its own. The font is given back its own name and colour, so only its size changes, to 12.
    for (CTextControl** ppcField : {&m_pcFilenameText, &m_pcLockCodeText})
    {
        // The address tells the two passes apart: the first binds the file name, the second the
        // lock code. A third field added to the loop would get the lock code's method unless this
        // choice is extended.
        const int32_t lMethod =
            ppcField == &m_pcFilenameText ? CORE_METHOD_SET_REMOTE_FILE_NAME : CORE_METHOD_SET_REMOTE_FILE_PIN;
        *ppcField = pcAddControl(std::make_unique<CTextControl>(this, cSize(200, 25), cCoreBinding(lMethod), 0, 0,
                                                                nullptr, TEXT_FIELD_STYLE));
        (*ppcField)->m_cFont.vSetName((*ppcField)->m_cFont.strName, (*ppcField)->m_cFont.cColour, 12.0F);
        (*ppcField)->m_cFillColour = CXPColour{255, 0, 0, 0};
        (*ppcField)->m_cTextColour = CXPColour{255, 255, 255, 255};
    }
    // Has to follow the loop, as m_pcLockCodeText is null until its pass has run. Only the lock
    // code gets a digit count; the file name stays an ordinary text field.
    m_pcLockCodeText->m_lPinDigits = LOCK_CODE_DIGITS;
    m_pcSetImageButton =
        pcAddTextButton(100, 20, CORE_METHOD_SELECT_LOGO_FILE, "Set Image", NO_UNDO, FILE_BUTTON_CAPTION_SIZE);
    m_pcDeleteImageButton =
        pcAddTextButton(100, 20, CORE_METHOD_CLEAR_LOGO, "Delete Image", NO_UNDO, FILE_BUTTON_CAPTION_SIZE);
}

// Users, pages and page items each get a list followed by its add and remove buttons, and the
// store progress comes last. These ten bring the control list to eighteen.
void CRemoteFileConfigPanel::vCreateListControls()
{
    m_pcUserList = pcAddControl(
        std::make_unique<CUserListControl>(this, cSize(300, 100), cCoreBinding(CORE_METHOD_SELECT_USER), 0));
    m_pcAddUserButton = pcAddTextButton(20, 20, CORE_METHOD_ADD_USER, "+", 0, SMALL_BUTTON_CAPTION_SIZE);
    m_pcRemoveUserButton = pcAddTextButton(20, 20, CORE_METHOD_DELETE_USER, "-", 0, SMALL_BUTTON_CAPTION_SIZE);
    m_pcPageList = pcAddControl(
        std::make_unique<CRemotePageListControl>(this, cSize(300, 100), cCoreBinding(CORE_METHOD_SELECT_PAGE), 0));
    m_pcAddPageButton = pcAddTextButton(20, 20, CORE_METHOD_ADD_PAGE, "+", 0, SMALL_BUTTON_CAPTION_SIZE);
    m_pcRemovePageButton = pcAddTextButton(20, 20, CORE_METHOD_DELETE_PAGE, "-", 0, SMALL_BUTTON_CAPTION_SIZE);
    m_pcItemList = pcAddControl(std::make_unique<CRemoteBasicPageListControl>(
        this, cSize(300, 100), cCoreBinding(CORE_METHOD_SELECT_PAGE_ITEM), 0));
    m_pcAddItemButton = pcAddTextButton(20, 20, CORE_METHOD_ADD_PAGE_ITEM, "+", 0, SMALL_BUTTON_CAPTION_SIZE);
    m_pcRemoveItemButton = pcAddTextButton(20, 20, CORE_METHOD_DELETE_PAGE_ITEM, "-", 0, SMALL_BUTTON_CAPTION_SIZE);
    // Bound to a core method like the other controls, so pcGetControl finds it by
    // CORE_METHOD_SET_STORE_PROGRESS.
    m_pcStoreProgress = pcAddControl(std::make_unique<CLoadProgressControl>(
        this, cSize(100, 20), cCoreBinding(CORE_METHOD_SET_STORE_PROGRESS), m_pcCore->ulGetButtonColour(), 0));
    m_pcStoreProgress->m_strText = "Store Progress";
    m_pcStoreProgress->m_ulFontSize = 8;
}

// The recalled list holds the selected item's presets and the available list what the devices
// offer; the constructor passes both to m_cTargetLists, which fills them. The two picture buttons
// dereference the shared images, so those must be loaded by now.
void CRemoteFileConfigPanel::vCreatePresetControls()
{
    m_pcPresetControlColourButton = pcAddColourButton();
    m_pcPresetsRecalledList = pcAddControl(std::make_unique<CDevicePresetListControl>(
        this, cSize(150, 150), cCoreBinding(CORE_METHOD_ITEM_PRESET_LIST), 0));
    m_pcPresetsAvailableList = pcAddControl(std::make_unique<CDevicePresetListControl>(
        this, cSize(150, 350), cCoreBinding(CORE_METHOD_AVAILABLE_PRESET_LIST), 0));
    m_pcAddPresetButton = pcAddImageButton(CORE_METHOD_ADD_PRESET_TO_ITEM, *m_pcAddImage);
    m_pcRemovePresetButton = pcAddImageButton(CORE_METHOD_REMOVE_PRESET_FROM_ITEM, *m_pcRemoveImage);
}

void CRemoteFileConfigPanel::vCreateGainControls()
{
    using namespace WallPanelEditor;
    m_pcGainControlColourButton = pcAddColourButton();
    // The item's own gains get STYLE_DRAG_TO_MOVE, as the visible meters do further down; the
    // lists of outputs and sources are made without it.
    m_pcGainsChangedList = pcAddGainList(100, CORE_METHOD_ITEM_GAIN_LIST, CDeviceGainListControl::STYLE_DRAG_TO_MOVE);
    // The gains on offer are shown in a tree, while outputs, sources and meters on offer use flat
    // lists. Its pointer therefore has a type of its own in the target lists.
    m_pcGainsAvailableTree = pcAddControl(std::make_unique<CDeviceGainTreeviewControl>(
        this, cSize(150, 290), cCoreBinding(CORE_METHOD_AVAILABLE_GAIN_TREE), 0));
    m_pcAddGainButton = pcAddImageButton(CORE_METHOD_ADD_GAIN_TO_ITEM, *m_pcAddImage);
    m_pcRemoveGainButton = pcAddImageButton(CORE_METHOD_REMOVE_GAIN_FROM_ITEM, *m_pcRemoveImage);
    // The source select's colour button stands among the gain controls in the control list.
    m_pcSourceControlColourButton = pcAddColourButton();
    // Both fields accept the same range, from LOWEST_GAIN to HIGHEST_GAIN. Nothing set here ties
    // the minimum to the maximum.
    m_pcMinGainText = pcAddGainField(CORE_METHOD_SET_GAIN_ITEM_MIN, HIGHEST_GAIN);
    m_pcMaxGainText = pcAddGainField(CORE_METHOD_SET_GAIN_ITEM_MAX, HIGHEST_GAIN);
    m_pcGainIncrementCombo = pcAddControl(std::make_unique<CComboBoxControl>(
        this, cSize(50, 15), cCoreBinding(CORE_METHOD_SET_GAIN_ITEM_INCREMENT), ulGetBrandColour(), 0));
    m_pcGainIncrementCombo->m_lTextSize = 9;
    // Each entry pairs its caption with the step in hundredths of a decibel: "0.1dB" carries 10,
    // "0.5dB" 50 and "1.0dB" 100. A new step must keep that unit, so 0.3 dB would be 30, and must
    // be an int like the others, or the list of pairs no longer compiles.
    for (const auto& [pchText, lIncrement] :
         {std::pair{"0.1dB", 10}, std::pair{"0.2dB", 20}, std::pair{"0.5dB", 50}, std::pair{"1.0dB", 100}})
        m_pcGainIncrementCombo->vAddItem(pchText, lIncrement);
    // Shares the gain fields' style and lower bound, and differs in its upper bound.
    m_pcDisplayOffsetText = pcAddGainField(CORE_METHOD_SET_GAIN_ITEM_OFFSET, HIGHEST_OFFSET);
    m_pcDisplayAsPercentageCheckBox = pcAddControl(std::make_unique<CCheckBoxControl>(
        this, "Display As Percentage", cCoreBinding(CORE_METHOD_SET_GAIN_ITEM_PERCENT), cSize(200, 15),
        CHECK_BOX_STYLE));
    m_pcMinimumValueMutesCheckBox = pcAddControl(std::make_unique<CCheckBoxControl>(
        this, "Minimum Value Mutes", cCoreBinding(CORE_METHOD_SET_GAIN_ITEM_MIN_MUTES), cSize(200, 15),
        CHECK_BOX_STYLE));
}

// Builds the three levels of a source select item: its outputs, its states, and the sources
// enabled in the selected state. Each level has its own add and remove buttons, and outputs and
// sources also have a list of what is on offer.
void CRemoteFileConfigPanel::vCreateSourceControls()
{
    m_pcOutputsList = pcAddGainList(100, CORE_METHOD_ITEM_OUTPUT_LIST, 0);
    m_pcOutputsAvailableList = pcAddGainList(100, CORE_METHOD_AVAILABLE_OUTPUT_LIST, 0);
    // "<<" brings an offered output into the item and ">>" takes a chosen one out. The sources
    // below use the shared pictures for the same two steps.
    m_pcAddOutputButton = pcAddTextButton(40, 20, CORE_METHOD_ADD_OUTPUT_TO_ITEM, "<<", 0, SMALL_BUTTON_CAPTION_SIZE);
    m_pcRemoveOutputButton =
        pcAddTextButton(40, 20, CORE_METHOD_REMOVE_OUTPUT_FROM_ITEM, ">>", 0, SMALL_BUTTON_CAPTION_SIZE);
    // The states have only this one list, as a state is made within the item and not picked from a
    // device. To find the list by method, look for CORE_METHOD_REFRESH_REMOTE_PANEL, the method it
    // is bound to.
    m_pcSourceSelectStatesList = pcAddControl(std::make_unique<CSourceSelectListControl>(
        this, cSize(150, 75), cCoreBinding(CORE_METHOD_REFRESH_REMOTE_PANEL), 0));
    m_pcAddStateButton = pcAddTextButton(40, 20, CORE_METHOD_ADD_STATE_TO_ITEM, "+", 0, SMALL_BUTTON_CAPTION_SIZE);
    m_pcRemoveStateButton =
        pcAddTextButton(40, 20, CORE_METHOD_REMOVE_STATE_FROM_ITEM, "-", 0, SMALL_BUTTON_CAPTION_SIZE);
    // Both source lists are likewise bound to refresh methods, and a lookup has to use those
    // numbers.
    m_pcSourcesEnabledList = pcAddGainList(80, CORE_METHOD_REFRESH_STATE_SOURCES, 0);
    m_pcSourcesAvailableList = pcAddGainList(250, CORE_METHOD_REFRESH_AVAILABLE_SOURCES, 0);
    m_pcAddSourceButton = pcAddImageButton(CORE_METHOD_ADD_SOURCE_TO_STATE, *m_pcAddImage);
    m_pcRemoveSourceButton = pcAddImageButton(CORE_METHOD_REMOVE_SOURCE_FROM_STATE, *m_pcRemoveImage);
}

// The last four of the fifty controls, after 8 for the file, 10 for the lists, 5 for presets, 12
// for gains and 11 for sources. No colour button is made for meters.
void CRemoteFileConfigPanel::vCreateMeterControls()
{
    m_pcMetersVisibleList = pcAddGainList(100, CORE_METHOD_ITEM_METER_LIST, CDeviceGainListControl::STYLE_DRAG_TO_MOVE);
    m_pcMetersAvailableList = pcAddGainList(290, CORE_METHOD_AVAILABLE_METER_LIST, 0);
    m_pcAddMeterButton = pcAddImageButton(CORE_METHOD_ADD_METER_TO_ITEM, *m_pcAddImage);
    m_pcRemoveMeterButton = pcAddImageButton(CORE_METHOD_REMOVE_METER_FROM_ITEM, *m_pcRemoveImage);
}
