// The editor's paint: the background, the title, the captions of every section tied to the control they name and
// drawn only while it shows, the users' names over the page list's access columns, the scroll bar, then the
// controls. Nothing here decides which section shows: the refresh does, by showing its controls.
#include "panels/wallpanels/CRemoteFileConfigPanel.h"

#include "controls/CButtonControl.h"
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
#include "drawing/DrawingPrimitives.h"
#include "drawing/TextFitting.h"
#include "panels/wallpanels/WallPanelEditorConstants.h"
#include "panels/wallpanels/WallPanelEditors.h"

namespace
{
constexpr int32_t LEFT_MIDDLE = 0x21;
constexpr int32_t LEFT_TOP = 0x11;
constexpr int32_t LEFT_BOTTOM = 0x41;
// The same bits as LEFT_TOP with 0x80 added; only the panel title uses it.
constexpr int32_t LEFT_TOP_ONE_LINE = 0x91;
constexpr uint32_t TITLE_SIZE = 14;
constexpr uint32_t CAPTION_SIZE = 10;
constexpr uint32_t NOTE_SIZE = 8;
constexpr uint32_t USER_LABEL_SIZE = 9;
// In unscaled units. cAbove passes its distances through ulScale itself, so hand this over raw;
// scaling it first would scale it twice.
constexpr int32_t HEADER_HEIGHT = 15;

// A caption column of 150 above a control: from lAbove over its top down to lBelow over it.
CXPRect cAbove(const CBaseControl* pcControl, int32_t lAbove, int32_t lBelow)
{
    // Both distances count upwards from the control's top, so lAbove must be the larger.
    // cAbove(list, 40, 10) at scale 1 with the list's top at 300 gives a band from 260 to 290,
    // leaving the last 10 free for a row of column headers.
    const CXPRect& cRect = pcControl->m_cRect;
    return CXPRect{cRect.left, cRect.top - ulScale(lAbove), cRect.left + ulScale(150), cRect.top - ulScale(lBelow)};
}

// The rectangle beside a control on its left, lWidth wide, as high as the control and ending at its right edge.
CXPRect cBeside(const CBaseControl* pcControl, int32_t lWidth)
{
    // Only the left edge moves, so the rectangle also covers the control itself. The text has just
    // lWidth before it reaches the control, and the controls are painted after the captions.
    const CXPRect& cRect = pcControl->m_cRect;
    return CXPRect{cRect.left - ulScale(lWidth), cRect.top, cRect.right, cRect.bottom};
}
} // namespace

// The gate decides only whether the caption shows; its place comes from cRect, which may be
// derived from another control. pcGate is dereferenced unchecked and must not be null. cRect is
// taken by value because it is put in order here before it is tested against the dirty area.
void CRemoteFileConfigPanel::vDrawCaption(CGraphicsContext& cContext, const CXPRect& cDirty, CBaseControl* pcGate,
                                          CXPRect cRect, uint32_t ulSize, const char* pchText, int32_t lFlags)
{
    cRect.vNormalise();
    if (pcGate->bIsVisible() && bRectsMeet(cRect, cDirty))
        vDrawText(cContext, cRect, m_cLabelFont.strName, ulSize, pchText, lFlags, WallPanelEditor::WHITE);
}

void CRemoteFileConfigPanel::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // The order matters: the scroll bars are updated and the position clamped first, because the
    // layout and every caption below subtract that position.
    ulUpdateScrollBars();
    vClampScrollPositions();
    vDrawGradientBackground(cContext, cDirty);
    m_cLabelFont.vSetName(m_cLabelFont.strName, m_cLabelFont.cColour, static_cast<float>(TITLE_SIZE));
    // Has to run before any caption, since captions are placed from the controls' rectangles. It
    // compares the storage-device combo's top with where the scroll position puts it: at scale 1
    // and a scroll of 120 that is 70 - 120 = -50, and any other value places all controls again.
    vFollowScroll();
    {
        // Lives exactly as long as this block, so it covers the title and captions but has ended
        // before the scroll bar and the controls are painted. A new caption belongs inside the
        // block, ahead of vKeepCaptionGlyphs, which takes this object once all the text is drawn.
        const CTextKeepOut cCaptionsClear(vecShownControlRects(), cGetCaptionBounds());
        const int32_t lTop = -m_lScrollPosY;
        // The title scrolls with the content: at scale 1 and a scroll of 30 its band of 20 to 40
        // becomes -10 to 10. It has no gate control and no dirty test, so it is drawn on each
        // paint.
        vDrawText(cContext, CXPRect{ulScale(25), ulScale(20) + lTop, ulScale(250), ulScale(40) + lTop},
                  m_cLabelFont.strName, TITLE_SIZE, "Remote File Configuration", LEFT_TOP_ONE_LINE,
                  WallPanelEditor::WHITE);
        vDrawFileCaptions(cContext, cDirty);
        vDrawListCaptions(cContext, cDirty);
        vDrawUserLabels(cContext);
        vDrawSectionCaptions(cContext, cDirty);
        vKeepCaptionGlyphs(cCaptionsClear, cDirty);
    }
    vClampScrollPositions();
    if (m_bVScrollBarShown && bRectsMeet(cGetVScrollBarRect(), cDirty))
        vDrawVScrollBar(cContext, cDirty, cGetVScrollBarRect(), cGetVScrollUpArrowRect(), cGetVScrollDownArrowRect(),
                        cGetVScrollThumbRect(), m_cHighlightColour, m_cBarColour, m_bDraggingVThumb);
    CBaseControlPanel::vDraw(cContext, cDirty);
}

void CRemoteFileConfigPanel::vDrawFileCaptions(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // Placed from the combo but gated by the filename field, so this caption comes and goes with
    // "Filename". With the combo at 175 (scale 1, no scroll) it runs from 25 to 165.
    const CXPRect& cDevice = m_pcStorageDeviceCombo->m_cRect;
    vDrawCaption(cContext, cDirty, m_pcFilenameText,
                 CXPRect{ulScale(25), cDevice.top, cDevice.left - ulScale(10), cDevice.bottom}, CAPTION_SIZE,
                 "Storage Device", LEFT_MIDDLE);
    vDrawCaption(cContext, cDirty, m_pcFilenameText, cAbove(m_pcFilenameText, HEADER_HEIGHT, 0), CAPTION_SIZE,
                 "Filename", LEFT_MIDDLE);
    vDrawCaption(cContext, cDirty, m_pcLockCodeText, cAbove(m_pcLockCodeText, HEADER_HEIGHT, 0), CAPTION_SIZE,
                 "Lock Code", LEFT_MIDDLE);
    vDrawCaption(cContext, cDirty, m_pcSetImageButton, cAbove(m_pcSetImageButton, HEADER_HEIGHT, 0), CAPTION_SIZE,
                 "Logo Image", LEFT_MIDDLE);
    const CXPString& strLogo = m_pcCore->cGetRemoteFile().m_cLogo.m_strFileName;
    const CXPRect& cSet = m_pcSetImageButton->m_cRect;
    // The right limit is the progress bar's, which the layout sets to the right edge of the
    // delete-file button, so the name's space ends with that button row. The c_str() pointer is
    // passed straight in because a temporary behind it would live only to the end of this call.
    vDrawCaption(cContext, cDirty, m_pcSetImageButton,
                 CXPRect{cSet.right + ulScale(10), cSet.top, m_pcStoreProgress->m_cRect.right, cSet.bottom},
                 CAPTION_SIZE, strLogo.bIsEmpty() ? "No Logo File Set" : strLogo.strGetString().c_str(), LEFT_MIDDLE);
    const CXPRect& cDelete = m_pcDeleteImageButton->m_cRect;
    // Both notes share this rectangle, one aligned to its top and the other to its bottom, so the
    // button's height has to hold two lines of NOTE_SIZE.
    const CXPRect cNote{cDelete.right + ulScale(10), cDelete.top, cDelete.right + ulScale(200), cDelete.bottom};
    vDrawCaption(cContext, cDirty, m_pcDeleteImageButton, cNote, NOTE_SIZE, "Image shown on User/Page Selection Screen",
                 LEFT_TOP);
    vDrawCaption(cContext, cDirty, m_pcDeleteImageButton, cNote, NOTE_SIZE, "Max size 50kB, PNG, JPG or SVG format",
                 LEFT_BOTTOM);
}

void CRemoteFileConfigPanel::vDrawListCaptions(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CXPRect& cUsers = m_pcUserList->m_cRect;
    // Splits the header row between the two columns. At scale 1 a list from 25 to 360 gives 25 +
    // 335 / 2 = 192, so "Username" has 25 to 192 and "PIN" 192 to 360.
    const int32_t lHalf = cUsers.left + (cUsers.right - cUsers.left) / 2;
    // The heading takes the band from 40 to 10 above the list, and the column headers take the
    // last 10. The layout puts the add button 70 right of the list's left edge, inside this 150
    // wide band, so the heading's text must stay shorter than that.
    vDrawCaption(cContext, cDirty, m_pcUserList, cAbove(m_pcUserList, 40, 10), TITLE_SIZE, "Users", LEFT_MIDDLE);
    vDrawCaption(cContext, cDirty, m_pcUserList, CXPRect{cUsers.left, cUsers.top - ulScale(10), lHalf, cUsers.top},
                 CAPTION_SIZE, "Username", LEFT_MIDDLE);
    vDrawCaption(cContext, cDirty, m_pcUserList, CXPRect{lHalf, cUsers.top - ulScale(10), cUsers.right, cUsers.top},
                 CAPTION_SIZE, "PIN", LEFT_MIDDLE);
    vDrawCaption(cContext, cDirty, m_pcPageList, cAbove(m_pcPageList, 40, 10), TITLE_SIZE, "Pages", LEFT_MIDDLE);
    vDrawCaption(cContext, cDirty, m_pcItemList, cAbove(m_pcItemList, 40, 10), TITLE_SIZE, "Controls", LEFT_MIDDLE);
}

void CRemoteFileConfigPanel::vDrawUserLabels(CGraphicsContext& cContext)
{
    const std::vector<CRemoteFileUser>& vUsers = m_pcCore->cGetRemoteFile().m_vUsers;
    if (!m_pcPageList->bIsVisible() || vUsers.empty())
        return;
    // Over the access columns, the last user's rightmost, reading upwards.
    const int32_t lRight = m_pcPageList->m_cRect.right - (m_pcPageList->bNeedsScrollBar() ? ulScale(15) : 0);
    // Signed, because the column arithmetic below subtracts from it.
    const auto lLast = static_cast<int32_t>(vUsers.size()) - 1;
    for (int32_t lUser = 0; lUser <= lLast; ++lUser)
    {
        // Columns are counted back from the right edge, in the order of m_vUsers. With three users
        // and a column width W, the right edges are lRight - 2W, lRight - W and lRight.
        const int32_t lColumnRight = lRight - (lLast - lUser) * ulScale(WallPanelEditor::USER_COLUMN_WIDTH);
        const int32_t lX = lColumnRight - ulScale(5);
        const int32_t lY = m_pcPageList->m_cRect.top - ulScale(2);
        // The first rectangle is a single point, 5 left of the column's right edge and 2 above the
        // list; the second is the column the name belongs to. There is no dirty test here, so the
        // names are drawn on each paint while the page list shows.
        vDrawNameUpwards(cContext, CXPRect{lX, lY, lX, lY},
                         WallPanelEditor::cUserNameColumn(lColumnRight, m_pcPageList->m_cRect.top),
                         m_cLabelFont.strName, USER_LABEL_SIZE, vUsers[static_cast<size_t>(lUser)].m_strName,
                         m_cLabelFont.cColour);
    }
}

void CRemoteFileConfigPanel::vDrawSectionCaptions(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // Each section's heading in the band above the storage-device row.
    const auto fnHeading = [&](CBaseControl* pcList, const char* pchText)
    {
        // All four headings use the same band, 50 to 70 less the scroll, whatever the height at
        // which their list starts. Two section lists showing at once would therefore print their
        // headings over each other.
        const int32_t lLeft = pcList->m_cRect.left;
        vDrawCaption(cContext, cDirty, pcList,
                     CXPRect{lLeft, ulScale(50) - m_lScrollPosY, lLeft + ulScale(150), ulScale(70) - m_lScrollPosY},
                     TITLE_SIZE, pchText, LEFT_MIDDLE);
    };
    const auto fnHeader = [&](CBaseControl* pcList, const char* pchText)
    {
        vDrawCaption(cContext, cDirty, pcList, cWallPanelHeaderRow(pcList, HEADER_HEIGHT), CAPTION_SIZE, pchText,
                     LEFT_MIDDLE);
    };
    const auto fnColourCaption = [&](CButtonControl* pcButton)
    {
        // The layout puts the colour buttons at 470, so 90 to the left is 380, the right column's
        // left edge.
        const CXPRect& cRect = pcButton->m_cRect;
        vDrawCaption(cContext, cDirty, pcButton, CXPRect{cRect.left - ulScale(90), cRect.top, cRect.left, cRect.bottom},
                     CAPTION_SIZE, "Control Colour", LEFT_MIDDLE);
    };
    fnHeading(m_pcPresetsRecalledList, "Preset Recall");
    fnHeading(m_pcGainsChangedList, "Gain Change");
    fnHeading(m_pcOutputsList, "Source Select");
    fnHeading(m_pcMetersVisibleList, "Meters");
    fnColourCaption(m_pcPresetControlColourButton);
    fnColourCaption(m_pcGainControlColourButton);
    fnColourCaption(m_pcSourceControlColourButton);

    // The layout leaves 20 between the colour button and this list, so the 15 high caption clears
    // the button by 5.
    vDrawCaption(cContext, cDirty, m_pcPresetsRecalledList, cAbove(m_pcPresetsRecalledList, HEADER_HEIGHT, 0),
                 CAPTION_SIZE, "Presets Recalled", LEFT_MIDDLE);
    fnHeader(m_pcPresetsAvailableList, "Presets Available");

    // "Min Gain" and "Max Gain" are gated by the tree of available gains, while "Increment" and
    // "Display Offset" follow their own controls and can be hidden separately. The widths depend
    // on the gaps in vPlaceGainControls: 60 fits the gap of 65 before the maximum and the
    // increment, and 80 the gap of 90 before the offset. Change both together.
    vDrawCaption(cContext, cDirty, m_pcGainsAvailableTree, cBeside(m_pcMinGainText, 60), CAPTION_SIZE, "Min Gain",
                 LEFT_MIDDLE);
    vDrawCaption(cContext, cDirty, m_pcGainsAvailableTree, cBeside(m_pcMaxGainText, 60), CAPTION_SIZE, "Max Gain",
                 LEFT_MIDDLE);
    vDrawCaption(cContext, cDirty, m_pcGainIncrementCombo, cBeside(m_pcGainIncrementCombo, 60), CAPTION_SIZE,
                 "Increment", LEFT_MIDDLE);
    vDrawCaption(cContext, cDirty, m_pcDisplayOffsetText, cBeside(m_pcDisplayOffsetText, 80), CAPTION_SIZE,
                 "Display Offset", LEFT_MIDDLE);
    fnHeader(m_pcGainsChangedList, "Gains Changed");
    fnHeader(m_pcGainsAvailableTree, "Gains Available");

    fnHeader(m_pcOutputsList, "Outputs");
    fnHeader(m_pcOutputsAvailableList, "Outputs Available");
    fnHeader(m_pcSourceSelectStatesList, "Source Select States");
    fnHeader(m_pcSourcesEnabledList, "Sources Enabled");
    fnHeader(m_pcSourcesAvailableList, "Sources Available");

    fnHeader(m_pcMetersVisibleList, "Meters Visible");
    fnHeader(m_pcMetersAvailableList, "Meters Available");
}
