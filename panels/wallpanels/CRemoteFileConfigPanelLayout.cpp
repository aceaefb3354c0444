// Where every control stands: a fixed left column, and a right column whose lists stretch to the view's right edge
// and, for the lists of what is offered, to its bottom. Positions are content positions less the scroll position;
// each rule reads the rectangles placed before it in the same pass. Hidden controls are placed too, so a control
// that a refresh shows is already in its place.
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
#include "drawing/DrawingPrimitives.h"

#include <algorithm>
#include <tuple>

namespace
{
constexpr int32_t LEFT_MARGIN = 25;
constexpr int32_t LEFT_COLUMN_RIGHT = 360;
constexpr int32_t RIGHT_COLUMN_LEFT = 380;
// Between the right column and the view's right and bottom edges.
constexpr int32_t VIEW_MARGIN = 30;
// Between a chosen list, its add and remove buttons and the list of what is offered.
constexpr int32_t BUTTON_GAP = 5;
constexpr int32_t STORAGE_DEVICE_TOP = 70;
constexpr int32_t CONTENT_FOOT = 30;

int32_t lWidthOf(const CBaseControl* pcControl)
{
    return pcControl->m_cRect.right - pcControl->m_cRect.left;
}

int32_t lHeightOf(const CBaseControl* pcControl)
{
    return pcControl->m_cRect.bottom - pcControl->m_cRect.top;
}

// The middle of a list: its top and half its height.
int32_t lMiddleOf(const CBaseControl* pcControl)
{
    return pcControl->m_cRect.top + lHeightOf(pcControl) / 2;
}

// The rectangle, put in order, from a corner and a size.
void vPlace(CBaseControl* pcControl, int32_t lLeft, int32_t lTop, int32_t lWidth, int32_t lHeight)
{
    CXPRect cRect{lLeft, lTop, lLeft + lWidth, lTop + lHeight};
    cRect.vNormalise();
    pcControl->vSetRect(cRect);
}

// The same at the control's own size.
void vMove(CBaseControl* pcControl, int32_t lLeft, int32_t lTop)
{
    vPlace(pcControl, lLeft, lTop, lWidthOf(pcControl), lHeightOf(pcControl));
}

// From its top to the bottom edge.
void vPlaceDown(CBaseControl* pcControl, int32_t lLeft, int32_t lTop, int32_t lWidth, int32_t lBottom)
{
    vPlace(pcControl, lLeft, lTop, lWidth, lBottom - lTop);
}
// A list that stretches from the right column's left edge to the view's right edge less the margin: its left edge,
// its width and its centre, where its add and remove buttons meet.
struct CStretch
{
    int32_t lLeft;
    int32_t lWidth;
    int32_t lCentre;
};

CStretch cStretchOf(int32_t lRight, int32_t lScrollX)
{
    const int32_t lLeft = ulScale(RIGHT_COLUMN_LEFT) - lScrollX;
    const int32_t lWidth = lRight - ulScale(VIEW_MARGIN) - ulScale(RIGHT_COLUMN_LEFT) + lScrollX;
    return {lLeft, lWidth, lLeft + lWidth / 2};
}
// A chosen list from lTop at the stretch's width, its add and remove buttons meeting at its centre below it, and the
// list of what is offered from under them down to the view's foot. The remove button is as high as the add button
// where bRemoveAsHighAsAdd.
void vPlaceChosenAndOffered(const CStretch& cStretch, int32_t lTop, int32_t lBottom, CBaseControl* pcChosen,
                            CBaseControl* pcAdd, CBaseControl* pcRemove, CBaseControl* pcOffered,
                            bool bRemoveAsHighAsAdd)
{
    vPlace(pcChosen, cStretch.lLeft, lTop, cStretch.lWidth, lHeightOf(pcChosen));
    vMove(pcAdd, cStretch.lCentre - ulScale(BUTTON_GAP) - lWidthOf(pcAdd),
          pcChosen->m_cRect.bottom + ulScale(BUTTON_GAP));
    vPlace(pcRemove, cStretch.lCentre + ulScale(BUTTON_GAP), pcAdd->m_cRect.top, lWidthOf(pcRemove),
           lHeightOf(bRemoveAsHighAsAdd ? pcAdd : pcRemove));
    vPlaceDown(pcOffered, cStretch.lLeft, pcRemove->m_cRect.bottom + ulScale(BUTTON_GAP), cStretch.lWidth,
               lBottom - ulScale(VIEW_MARGIN));
}
} // namespace

void CRemoteFileConfigPanel::vSetSize(const CXPRect& cViewRect)
{
    vPlaceControls(cViewRect.right, cViewRect.bottom);
    vRefreshControls();
    CBaseControlPanel::vSetSize(cViewRect);
}

void CRemoteFileConfigPanel::vLayoutControls()
{
    const CXPSize cFrame = cGetFrameSize();
    vPlaceControls(cFrame.lWidth, cFrame.lHeight);
}

void CRemoteFileConfigPanel::vFollowScroll()
{
    if (m_pcStorageDeviceCombo->m_cRect.top != ulScale(STORAGE_DEVICE_TOP) - m_lScrollPosY)
        vLayoutControls();
}

void CRemoteFileConfigPanel::vUpdateContentHeight()
{
    const CBaseControl* pcLowest = m_pcItemList->bIsVisible() ? static_cast<CBaseControl*>(m_pcItemList) : m_pcPageList;
    m_ulContentHeight =
        static_cast<uint32_t>(std::max(pcLowest->m_cRect.bottom + m_lScrollPosY + ulScale(CONTENT_FOOT), 0));
}

void CRemoteFileConfigPanel::vPlaceControls(int32_t lRight, int32_t lBottom)
{
    vPlaceLeftColumn();
    vPlacePresetControls(lRight, lBottom);
    vPlaceGainControls(lRight, lBottom);
    vPlaceSourceControls(lRight, lBottom);
    vPlaceMeterControls(lRight, lBottom);
}

void CRemoteFileConfigPanel::vPlaceLeftColumn()
{
    const int32_t lLeft = ulScale(LEFT_MARGIN) - m_lScrollPosX;
    const int32_t lColumnRight = ulScale(LEFT_COLUMN_RIGHT) - m_lScrollPosX;
    const int32_t lButtonsLeft = ulScale(95) - m_lScrollPosX;
    vMove(m_pcStorageDeviceCombo, ulScale(LEFT_MARGIN + 150) - m_lScrollPosX,
          ulScale(STORAGE_DEVICE_TOP) - m_lScrollPosY);
    vMove(m_pcStoreRemoteFileButton, lLeft, m_pcStorageDeviceCombo->m_cRect.bottom + ulScale(20));
    vMove(m_pcLoadRemoteFileButton, m_pcStoreRemoteFileButton->m_cRect.right + ulScale(10),
          m_pcStoreRemoteFileButton->m_cRect.top);
    vMove(m_pcDeleteRemoteFileButton, m_pcLoadRemoteFileButton->m_cRect.right + ulScale(10),
          m_pcStoreRemoteFileButton->m_cRect.top);
    vPlace(m_pcStoreProgress, lLeft, m_pcDeleteRemoteFileButton->m_cRect.bottom + ulScale(5),
           m_pcDeleteRemoteFileButton->m_cRect.right - lLeft, lHeightOf(m_pcStoreProgress));
    vMove(m_pcFilenameText, lLeft, m_pcStoreRemoteFileButton->m_cRect.bottom + ulScale(50));
    vPlace(m_pcLockCodeText, m_pcFilenameText->m_cRect.right + ulScale(20), m_pcFilenameText->m_cRect.top,
           lColumnRight - (m_pcFilenameText->m_cRect.right + ulScale(20)), lHeightOf(m_pcFilenameText));
    vMove(m_pcSetImageButton, lLeft, m_pcFilenameText->m_cRect.bottom + ulScale(20));
    vMove(m_pcDeleteImageButton, lLeft, m_pcSetImageButton->m_cRect.bottom + ulScale(5));

    // Each list with its "+" and "-" above it at the right of its caption; the next list 80 below.
    int32_t lListTop = ulScale(340) - m_lScrollPosY;
    for (const auto& [pcList, pcAdd, pcRemove] : {std::tuple<CBaseControl*, CBaseControl*, CBaseControl*>{
                                                      m_pcUserList, m_pcAddUserButton, m_pcRemoveUserButton},
                                                  {m_pcPageList, m_pcAddPageButton, m_pcRemovePageButton},
                                                  {m_pcItemList, m_pcAddItemButton, m_pcRemoveItemButton}})
    {
        vPlace(pcList, lLeft, lListTop, lColumnRight - lLeft, lHeightOf(pcList));
        vMove(pcAdd, lButtonsLeft, pcList->m_cRect.top - ulScale(15) - lHeightOf(pcAdd));
        vPlace(pcRemove, pcAdd->m_cRect.right + ulScale(5), pcAdd->m_cRect.top, lWidthOf(pcRemove), lHeightOf(pcAdd));
        lListTop = pcList->m_cRect.bottom + ulScale(80);
    }
}

void CRemoteFileConfigPanel::vPlacePresetControls(int32_t lRight, int32_t lBottom)
{
    vMove(m_pcPresetControlColourButton, ulScale(470) - m_lScrollPosX, ulScale(90) - m_lScrollPosY);
    vPlaceChosenAndOffered(
        cStretchOf(lRight, m_lScrollPosX), m_pcPresetControlColourButton->m_cRect.bottom + ulScale(20), lBottom,
        m_pcPresetsRecalledList, m_pcAddPresetButton, m_pcRemovePresetButton, m_pcPresetsAvailableList, false);
}

void CRemoteFileConfigPanel::vPlaceGainControls(int32_t lRight, int32_t lBottom)
{
    vMove(m_pcGainControlColourButton, ulScale(470) - m_lScrollPosX, ulScale(90) - m_lScrollPosY);
    vMove(m_pcMinGainText, ulScale(440) - m_lScrollPosX, m_pcGainControlColourButton->m_cRect.bottom + ulScale(10));
    vMove(m_pcMaxGainText, m_pcMinGainText->m_cRect.right + ulScale(65), m_pcMinGainText->m_cRect.top);
    vMove(m_pcDisplayOffsetText, m_pcMaxGainText->m_cRect.right + ulScale(90), m_pcMinGainText->m_cRect.top);
    vMove(m_pcGainIncrementCombo, m_pcDisplayOffsetText->m_cRect.right + ulScale(65), m_pcMinGainText->m_cRect.top);
    const int32_t lBoxLeft = ulScale(385) - m_lScrollPosX;
    vMove(m_pcDisplayAsPercentageCheckBox, lBoxLeft, m_pcMinGainText->m_cRect.bottom + ulScale(10));
    vMove(m_pcMinimumValueMutesCheckBox, lBoxLeft, m_pcDisplayAsPercentageCheckBox->m_cRect.bottom + ulScale(10));
    vPlaceChosenAndOffered(cStretchOf(lRight, m_lScrollPosX),
                           m_pcMinimumValueMutesCheckBox->m_cRect.bottom + ulScale(20), lBottom, m_pcGainsChangedList,
                           m_pcAddGainButton, m_pcRemoveGainButton, m_pcGainsAvailableTree, true);
}

void CRemoteFileConfigPanel::vPlaceSourceControls(int32_t lRight, int32_t lBottom)
{
    const CStretch cColumn = cStretchOf(lRight, m_lScrollPosX);
    const int32_t lLeft = cColumn.lLeft;
    // The outputs and the outputs offered share the column with a gap for their buttons between them.
    const int32_t lOutputsGap = ulScale(50);
    const int32_t lOutputsWidth = (lRight - ulScale(VIEW_MARGIN) - ulScale(RIGHT_COLUMN_LEFT) - lOutputsGap) / 2;
    vMove(m_pcSourceControlColourButton, ulScale(470) - m_lScrollPosX, ulScale(90) - m_lScrollPosY);
    vPlace(m_pcOutputsList, lLeft, m_pcSourceControlColourButton->m_cRect.bottom + ulScale(30), lOutputsWidth,
           lHeightOf(m_pcOutputsList));
    const CXPRect& cOutputs = m_pcOutputsList->m_cRect;
    const int32_t lOfferedLeft = cOutputs.right + lOutputsGap;
    vPlace(m_pcOutputsAvailableList, lOfferedLeft, cOutputs.top, lRight - ulScale(VIEW_MARGIN) - lOfferedLeft,
           lHeightOf(m_pcOutputsAvailableList));
    vMove(m_pcAddOutputButton, cOutputs.right + ulScale(BUTTON_GAP),
          lMiddleOf(m_pcOutputsList) - ulScale(BUTTON_GAP) - lHeightOf(m_pcAddOutputButton));
    vPlace(m_pcRemoveOutputButton, cOutputs.right + ulScale(BUTTON_GAP), lMiddleOf(m_pcOutputsList) + ulScale(5),
           lWidthOf(m_pcRemoveOutputButton), lHeightOf(m_pcAddOutputButton));
    vPlace(m_pcSourceSelectStatesList, lLeft, cOutputs.bottom + ulScale(30), lWidthOf(m_pcSourceSelectStatesList),
           lHeightOf(m_pcOutputsList));
    const CXPRect& cStates = m_pcSourceSelectStatesList->m_cRect;
    vMove(m_pcAddStateButton, cStates.right + ulScale(BUTTON_GAP),
          lMiddleOf(m_pcSourceSelectStatesList) - ulScale(BUTTON_GAP) - lHeightOf(m_pcAddStateButton));
    vMove(m_pcRemoveStateButton, cStates.right + ulScale(BUTTON_GAP),
          lMiddleOf(m_pcSourceSelectStatesList) + ulScale(BUTTON_GAP));
    vPlaceChosenAndOffered(cColumn, cStates.bottom + ulScale(20), lBottom, m_pcSourcesEnabledList, m_pcAddSourceButton,
                           m_pcRemoveSourceButton, m_pcSourcesAvailableList, false);
}

void CRemoteFileConfigPanel::vPlaceMeterControls(int32_t lRight, int32_t lBottom)
{
    vPlaceChosenAndOffered(cStretchOf(lRight, m_lScrollPosX), ulScale(90) - m_lScrollPosY, lBottom,
                           m_pcMetersVisibleList, m_pcAddMeterButton, m_pcRemoveMeterButton, m_pcMetersAvailableList,
                           true);
}
