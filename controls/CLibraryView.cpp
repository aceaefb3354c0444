/*
 * Shows the core's module libraries as a collapsible tree above a detail part and sends the data
 * of a double-clicked module to the view's binding. vBuildTree makes one flat list of nodes, and
 * expanding or collapsing only changes which of them are shown. Rows count the shown nodes alone,
 * while strGetRowText takes a position in the whole list. The two parts scroll separately, and
 * cSection gives the common scrolling code the state of the part it asks for. When rows or the
 * selected library change, vClampScroll has to run so that no offset lies past the content.
 */
#include "controls/CLibraryView.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CModuleLibrary.h"
#include "core/CXPRect.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "drawing/ScrollGeometry.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

namespace
{
// The row step, bar size and indent are unscaled lengths and go through ulScale wherever they are
// used. The row step is also the distance one arrow press scrolls, and the bar size is both the
// bar's width and the height of its arrows.
constexpr int32_t ROW_STEP = 14;
constexpr int32_t BAR = 15;
constexpr int32_t INDENT = 20;
constexpr int32_t TEXT_SIZE = 12;
constexpr int32_t TITLE_FLAGS = TEXT_WORD_WRAP | TEXT_TOP | TEXT_LEFT;
constexpr int32_t DETAIL_TEXT_FLAGS = TEXT_WORD_WRAP | TEXT_MIDDLE | TEXT_LEFT;
constexpr int32_t MEASURE_FLAGS = TEXT_WORD_WRAP | TEXT_LEFT;
constexpr const char* NO_LIBRARIES = "No module library is installed";

// Positions are summed in 64 bits and brought back here, so a far scrolled row stops at the limit
// instead of wrapping to the other sign: 3000000000 becomes 2147483647.
int32_t lClamp(int64_t llValue)
{
    return static_cast<int32_t>(std::clamp<int64_t>(llValue, INT32_MIN, INT32_MAX));
}

void vFillAndFrame(CGraphicsContext& cContext, double dLeft, double dTop, double dWidth, double dHeight,
                   const CXPColour& cFill, const CXPColour& cFrame)
{
    cContext.vSetFillColour(cFill.cToOpaqueDrawColour());
    cContext.vFillRect(CDrawRect{dLeft + 0.5, dTop + 0.5, dWidth, dHeight});
    cContext.vSetStrokeColour(cFrame.cToOpaqueDrawColour());
    cContext.vSetLineWidth(4.0);
    // The line is 4 wide and centred half a pixel inside the edge, so 2.5 pixels of it fall inside
    // the rectangle. The clip set in vDraw cuts off the rest along the view's border.
    cContext.vStrokeRect(CDrawRect{dLeft + 0.5, dTop + 0.5, dWidth - 1.0, dHeight - 1.0});
}
} // namespace

CLibraryView::CLibraryView(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                           CDevice* pcDevice, uint32_t ulStyle)
    : CScrollableListControl(pcOwner, cRect, cBinding, ulStyle), m_pcDevice(pcDevice)
{
    m_cTextColour = CXPColour{255, 255, 255, 255};
    m_cFrameColour = CXPColour{255, 255, 255, 255};
    m_cBackgroundColour = CXPColour{217, 0, 0, 0};
    m_cSelectedRowColour = CXPColour{255, 0, 156, 190};
    // The tree is filled once, here. Its nodes keep plain pointers into the core's libraries, so
    // those libraries must outlive the view.
    vBuildTree();
}

CLibraryView::~CLibraryView() = default;

// Nodes are added depth first: a library, then each folder directly followed by its modules. That
// order is the order on screen, so skipping hidden nodes is enough to draw the tree. A library
// with two folders of three modules gives nine nodes, of which only the library is shown at first.
// Without a core the tree stays empty.
void CLibraryView::vBuildTree()
{
    CCore* pcCore = pcGetCore();
    if (pcCore == nullptr)
        return;
    const auto pcAdd = [this](int32_t lLevel, bool bShown, const CModuleLibrary* pcLibrary)
    {
        auto pcNode = std::make_unique<CLibraryViewNode>();
        pcNode->m_ulLevel = lLevel;
        pcNode->m_bShown = bShown;
        pcNode->m_pcLibrary = pcLibrary;
        m_vNodes.push_back(std::move(pcNode));
        // The node lives on the heap, so this pointer, also kept in the parent's list of children,
        // stays valid while the vector grows.
        return m_vNodes.back().get();
    };
    for (const std::unique_ptr<CModuleLibrary>& pcLibrary : pcCore->cGetModuleLibraries())
    {
        CLibraryViewNode* pcLibraryNode = pcAdd(CLibraryViewNode::LEVEL_LIBRARY, true, pcLibrary.get());
        for (const std::unique_ptr<CModuleLibraryFolder>& pcFolder : pcLibrary->m_cFolders)
        {
            CLibraryViewNode* pcFolderNode = pcAdd(CLibraryViewNode::LEVEL_FOLDER, false, pcLibrary.get());
            pcFolderNode->m_pcFolder = pcFolder.get();
            pcLibraryNode->m_vChildren.push_back(pcFolderNode);
            for (const std::unique_ptr<CModuleLibraryEntry>& pcModule : pcFolder->m_cModules)
            {
                CLibraryViewNode* pcModuleNode = pcAdd(CLibraryViewNode::LEVEL_MODULE, false, pcLibrary.get());
                // A module node carries its folder and its library too. The library pointer is set
                // on all levels, because selecting any row also selects its library.
                pcModuleNode->m_pcFolder = pcFolder.get();
                pcModuleNode->m_pcModule = pcModule.get();
                pcFolderNode->m_vChildren.push_back(pcModuleNode);
            }
        }
    }
}

// The list is built anew on each call, so it follows every toggle. A position in it is a row
// number, which is what m_ulSelectedRow holds, and differs from the node's position in m_vNodes as
// soon as a hidden node comes before it.
std::vector<CLibraryViewNode*> CLibraryView::vecVisibleNodes() const
{
    std::vector<CLibraryViewNode*> vecVisible;
    for (const std::unique_ptr<CLibraryViewNode>& pcNode : m_vNodes)
        if (pcNode->m_bShown)
            vecVisible.push_back(pcNode.get());
    return vecVisible;
}

uint32_t CLibraryView::ulGetRowCount()
{
    return static_cast<uint32_t>(vecVisibleNodes().size());
}

CXPString CLibraryView::strGetRowText(uint32_t ulNode)
{
    // The argument counts hidden nodes too, so a row number must not be passed here. A position
    // past the end gives an empty text.
    if (ulNode >= m_vNodes.size())
        return CXPString();
    const CLibraryViewNode& cNode = *m_vNodes[ulNode];
    switch (cNode.m_ulLevel)
    {
    case CLibraryViewNode::LEVEL_LIBRARY:
        return cNode.m_pcLibrary->m_strManufacturer;
    case CLibraryViewNode::LEVEL_FOLDER:
        return cNode.m_pcFolder->m_strName;
    default:
        return cNode.m_pcModule->m_strFileName;
    }
}

// Null when the tree is empty or the selection lies past the last shown row, so callers have to
// test it.
CLibraryViewNode* CLibraryView::pcGetSelectedNode() const
{
    const std::vector<CLibraryViewNode*> vecVisible = vecVisibleNodes();
    return m_ulSelectedRow < vecVisible.size() ? vecVisible[m_ulSelectedRow] : nullptr;
}

// The library is looked up by manufacturer, and the first node that matches decides. Null when no
// library has the remembered name.
const CModuleLibrary* CLibraryView::pcGetSelectedLibrary() const
{
    for (const std::unique_ptr<CLibraryViewNode>& pcNode : m_vNodes)
        if (pcNode->m_pcLibrary->m_strManufacturer == m_strSelectedLibrary)
            return pcNode->m_pcLibrary;
    return nullptr;
}

CXPString CLibraryView::strGetDetailTitle()
{
    const CLibraryViewNode* pcSelected = pcGetSelectedNode();
    // A selected module describes itself. With a folder or library selected, the title falls back
    // to the library remembered from the last press on a row.
    if (pcSelected != nullptr && pcSelected->m_ulLevel == CLibraryViewNode::LEVEL_MODULE)
        return pcSelected->m_pcModule->m_strFileName;
    const CModuleLibrary* pcLibrary = pcGetSelectedLibrary();
    return pcLibrary != nullptr
               ? CXPString(pcLibrary->m_strManufacturer.strGetString() + " v" + pcLibrary->m_strVersion.strGetString())
               : CXPString();
}

// The choice between module and library is the same as in strGetDetailTitle and must stay so, or
// title and text would describe different things.
CXPString CLibraryView::strGetDetailText()
{
    const CLibraryViewNode* pcSelected = pcGetSelectedNode();
    if (pcSelected != nullptr && pcSelected->m_ulLevel == CLibraryViewNode::LEVEL_MODULE)
        return pcSelected->m_pcModule->m_strModuleText;
    const CModuleLibrary* pcLibrary = pcGetSelectedLibrary();
    return pcLibrary != nullptr ? pcLibrary->m_strVersionNotes : CXPString();
}

CXPRect CLibraryView::cGetSectionRect(int32_t lSection) const
{
    // The detail part has a fixed height at the bottom and the tree gets whatever is left above
    // it.
    const int32_t lDetailTop = m_cRect.bottom - ulScale(DETAIL_HEIGHT);
    return lSection == SECTION_TREE ? cNormalised({m_cRect.left, m_cRect.top, m_cRect.right, lDetailTop})
                                    : cNormalised({m_cRect.left, lDetailTop, m_cRect.right, m_cRect.bottom});
}

CXPRect CLibraryView::cGetScrollBarRect(int32_t lSection) const
{
    const CXPRect cArea = cGetSectionRect(lSection);
    return cNormalised({m_cRect.right - ulScale(BAR), cArea.top, m_cRect.right, cArea.bottom});
}

CXPRect CLibraryView::cGetUpArrowRect(int32_t lSection) const
{
    const CXPRect cBar = cGetScrollBarRect(lSection);
    // The arrows are squares at the two ends of the bar. The track between them is what cSection
    // reports and what the thumb moves in.
    return cNormalised({cBar.left, cBar.top, cBar.right, cBar.top + ulScale(BAR)});
}

CXPRect CLibraryView::cGetDownArrowRect(int32_t lSection) const
{
    const CXPRect cBar = cGetScrollBarRect(lSection);
    return cNormalised({cBar.left, cBar.bottom - ulScale(BAR), cBar.right, cBar.bottom});
}

CXPRect CLibraryView::cGetDetailTitleRect() const
{
    // The title scrolls away together with the text below it, so the detail offset is taken off
    // both of its edges.
    const int32_t lTop = m_cRect.bottom - ulScale(DETAIL_HEIGHT) - m_lDetailScrollOffset;
    return cNormalised({m_cRect.left + ulScale(8), lTop + ulScale(12), m_cRect.right - ulScale(16),
                        m_cRect.bottom + ulScale(7) - m_lDetailScrollOffset});
}

CXPRect CLibraryView::cGetDetailTextRect() const
{
    const int32_t lTop = m_cRect.bottom - ulScale(DETAIL_HEIGHT) + ulScale(27) - m_lDetailScrollOffset;
    // Top and bottom are equal because the height is not known yet. Measuring works from the
    // width, and vDraw sets the bottom afterwards. The right margin of 16 keeps the text clear of
    // the bar, which is 15 wide.
    return cNormalised({m_cRect.left + ulScale(8), lTop, m_cRect.right - ulScale(16), lTop});
}

// The offset, the drag flag and the two drag start values are references to the view's own
// members, so writing through even a const CSection changes the view. Height and track are worked
// out at each call.
CLibraryView::CSection CLibraryView::cSection(int32_t lSection)
{
    const int32_t lHeight = m_cRect.bottom - m_cRect.top;
    if (lSection == SECTION_TREE)
        return CSection{m_lTreeScrollOffset,
                        m_bTreeThumbDragging,
                        m_lTreeDragStartOffset,
                        m_cTreeDragStartPoint,
                        lHeight - ulScale(DETAIL_HEIGHT),
                        lTrackLength(static_cast<int64_t>(lHeight) - ulScale(DETAIL_HEIGHT), 2 * ulScale(BAR))};
    return CSection{m_lDetailScrollOffset,   m_bDetailThumbDragging, m_lDetailDragStartOffset,
                    m_cDetailDragStartPoint, ulScale(DETAIL_HEIGHT), ulScale(DETAIL_HEIGHT) - 2 * ulScale(BAR)};
}

uint32_t CLibraryView::ulGetContentHeight(int32_t lSection)
{
    if (lSection == SECTION_TREE)
    {
        // One hundred unscaled rows need 100 * 14 + 5 = 1405 pixels. The product is taken in 64
        // bits and capped at the largest signed value, since callers compare and subtract it as a
        // signed number.
        const uint64_t ullHeight = static_cast<uint64_t>(ulGetRowCount()) * ulScale(ROW_STEP) + ulScale(5);
        return static_cast<uint32_t>(std::min<uint64_t>(ullHeight, INT32_MAX));
    }
    const int32_t lText =
        cMeasureText(cGetDetailTextRect(), "Oxygen", TEXT_SIZE, strGetDetailText(), MEASURE_FLAGS, m_cTextColour);
    // The 25 stand for the title above the text and the 5 for the space under it, so a text
    // measured at 100 makes 130 when unscaled. A negative measurement counts as no text.
    return static_cast<uint32_t>(std::max(lText, 0)) + ulScale(25) + ulScale(5);
}

bool CLibraryView::bNeedsScrollBar(int32_t lSection)
{
    // Content that fits exactly gets no bar.
    return ulGetContentHeight(lSection) > static_cast<uint32_t>(cSection(lSection).lHeight);
}

CXPRect CLibraryView::cGetThumbRect(int32_t lSection)
{
    const CSection cState = cSection(lSection);
    const CXPRect cBar = cGetScrollBarRect(lSection);
    const CThumbSpan cSpan = cGetThumbSpan(cState.lOffset, ulGetContentHeight(lSection), cState.lHeight, cState.lTrack);
    // The thumb's offset counts from the start of the track, so the height of the up arrow is
    // added to reach it.
    const int32_t lTop = cBar.top + ulScale(BAR) + cSpan.lOffset;
    return cNormalised({cBar.left, lTop, cBar.right - 2, lTop + cSpan.lLength});
}

CXPRect CLibraryView::cGetTreeRowRect(uint32_t ulRow)
{
    // The argument is a row among the shown nodes. Unscaled, with the view's top at 100 and an
    // offset of 28, row 3 starts at 100 + 2 - 28 + 42 = 116. Rows scrolled out of sight get
    // rectangles outside the tree part, so callers must clip or test against that part.
    const int64_t llTop = static_cast<int64_t>(m_cRect.top) + ulScale(2) - m_lTreeScrollOffset +
                          static_cast<int64_t>(ulRow) * ulScale(ROW_STEP);
    CXPRect cRow{m_cRect.left + 1, lClamp(llTop), m_cRect.right - 1, lClamp(llTop + ulScale(ROW_STEP))};
    // Rows end left of the bar while it shows, so a press on the bar never hits a row as well.
    if (bNeedsScrollBar(SECTION_TREE))
        cRow.right = std::max(cRow.left, cRow.right) - ulScale(BAR);
    return cNormalised(cRow);
}

int32_t CLibraryView::lLimitOffset(int32_t lSection, int64_t llOffset)
{
    const int64_t llLimit = static_cast<int64_t>(ulGetContentHeight(lSection)) - cSection(lSection).lHeight;
    // Zero has the last word: content of 100 in a height of 300 gives a limit of -200, and the
    // offset becomes 0. Content of 1405 in the same height allows offsets up to 1105.
    return lClamp(std::max<int64_t>(0, std::min(llOffset, llLimit)));
}

void CLibraryView::vClampScroll(int32_t lSection)
{
    const CSection cState = cSection(lSection);
    const uint32_t ulContent = ulGetContentHeight(lSection);
    // Collapsing rows can leave the offset beyond the shorter content. It is pulled back until the
    // last line meets the bottom, or to 0 if everything fits.
    if (ulContent < static_cast<uint32_t>(cState.lHeight) || cState.lOffset < 0)
        cState.lOffset = 0;
    else if (static_cast<int64_t>(ulContent) < static_cast<int64_t>(cState.lOffset) + cState.lHeight)
        cState.lOffset = lClamp(static_cast<int64_t>(ulContent) - cState.lHeight);
    // The selection can also fall off the end when rows disappear, and then returns to the first
    // row.
    if (lSection == SECTION_TREE && m_ulSelectedRow >= ulGetRowCount())
        m_ulSelectedRow = 0;
}

void CLibraryView::vDrawSectionBar(CGraphicsContext& cContext, const CXPRect& cDirty, int32_t lSection)
{
    if (bNeedsScrollBar(lSection))
        vDrawVScrollBar(cContext, cDirty, cGetScrollBarRect(lSection), cGetUpArrowRect(lSection),
                        cGetDownArrowRect(lSection), cGetThumbRect(lSection), m_cSelectedRowColour, m_cFrameColour,
                        cSection(lSection).bDragging);
}

void CLibraryView::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (!m_bVisible)
        return;
    const double dLeft = m_cRect.left;
    const double dWidth = static_cast<double>(m_cRect.right) - m_cRect.left;
    const double dDetail = ulScale(DETAIL_HEIGHT);
    cContext.vSaveState();
    cContext.vClipToRect(cToDrawRect(m_cRect));
    vFillAndFrame(cContext, dLeft, m_cRect.top, dWidth, static_cast<double>(m_cRect.bottom) - m_cRect.top,
                  m_cBackgroundColour, m_cFrameColour);
    vFillAndFrame(cContext, dLeft, m_cRect.bottom - dDetail, dWidth, dDetail, m_cBackgroundColour, m_cFrameColour);

    // This narrower clip keeps half scrolled rows out of the detail part. The restore after the
    // tree lifts it before the detail part sets its own.
    cContext.vClipToRect(cToDrawRect(cGetSectionRect(SECTION_TREE)));
    // With no nodes the subtraction wraps to 4294967295, so the comparison fails and the selection
    // stays as it is.
    if (m_ulSelectedRow > static_cast<uint32_t>(m_vNodes.size()) - 1)
        m_ulSelectedRow = static_cast<uint32_t>(m_vNodes.size()) - 1;
    // Two counters run side by side: the node finds the text, the row finds the place and the
    // selection bar. Hidden nodes advance only the first.
    uint32_t ulRow = 0;
    for (uint32_t ulNode = 0; ulNode < m_vNodes.size(); ++ulNode)
    {
        if (!m_vNodes[ulNode]->m_bShown)
            continue;
        const CXPRect cRow = cGetTreeRowRect(ulRow);
        vDrawSelectionBar(cContext, ulRow, cRow);
        // Deeper levels shift the whole text box to the right, both edges alike, so the name keeps
        // its full width and may run under the bar.
        const int32_t lIndent = ulScale(INDENT) * m_vNodes[ulNode]->m_ulLevel;
        vDrawName(cContext, CXPRect{cRow.left + lIndent, cRow.top, cRow.right + lIndent, cRow.bottom}, "Oxygen",
                  TEXT_SIZE, strGetRowText(ulNode), TEXT_SINGLE_LINE | TEXT_MIDDLE | TEXT_LEFT, m_cTextColour);
        ++ulRow;
    }
    // An empty tree would show a blank box: it says why it is empty.
    if (m_vNodes.empty())
        vDrawText(cContext, cGetTreeRowRect(0), "Oxygen", TEXT_SIZE, NO_LIBRARIES,
                  TEXT_SINGLE_LINE | TEXT_MIDDLE | TEXT_LEFT, m_cTextColour.cHalved());
    // The bar comes after the names, so it covers those that reach under it.
    vDrawSectionBar(cContext, cDirty, SECTION_TREE);
    cContext.vRestoreState();

    cContext.vSaveState();
    cContext.vClipToRect(cToDrawRect(cGetSectionRect(SECTION_DETAIL)));
    vDrawName(cContext, cGetDetailTitleRect(), "Oxygen", TEXT_SIZE, strGetDetailTitle(), TITLE_FLAGS,
              m_cSelectedRowColour);
    CXPRect cText = cGetDetailTextRect();
    // The box gets its height from the measured content. Unscaled, a text of 100 has a content
    // height of 130 and so a box of 90. No text gives 30 - 40 = -10, a bottom above the top,
    // before cNormalised is applied.
    cText.bottom = lClamp(static_cast<int64_t>(cText.top) + ulGetContentHeight(SECTION_DETAIL) - ulScale(40));
    vDrawText(cContext, cNormalised(cText), "Oxygen", TEXT_SIZE, strGetDetailText(), DETAIL_TEXT_FLAGS, m_cTextColour);
    vDrawSectionBar(cContext, cDirty, SECTION_DETAIL);
    cContext.vRestoreState();
}

void CLibraryView::vStepArrows(int32_t lSection, const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    const CSection cState = cSection(lSection);
    if (cGetUpArrowRect(lSection).bContains(cPoint))
    {
        // A step up stops at the top: an offset of 20 goes to 6 and then to 0, without scaling.
        cState.lOffset = cState.lOffset > ulScale(ROW_STEP) ? cState.lOffset - ulScale(ROW_STEP) : 0;
        vecRects.push_back(m_cRect);
    }
    else if (cGetDownArrowRect(lSection).bContains(cPoint))
    {
        // The step down may overshoot, and vClampScroll brings it back. That also holds for a
        // double click, which comes here without asking whether the part has a bar: content that
        // fits ends at 0 again.
        cState.lOffset = lClamp(static_cast<int64_t>(cState.lOffset) + ulScale(ROW_STEP));
        vClampScroll(lSection);
        vecRects.push_back(m_cRect);
    }
}

void CLibraryView::vPressScrollBar(int32_t lSection, const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    if (!bNeedsScrollBar(lSection))
        return;
    const CSection cState = cSection(lSection);
    const CXPRect cBar = cGetScrollBarRect(lSection);
    const CXPRect cThumb = cGetThumbRect(lSection);
    // A press on the track moves by the height of the whole view, tree and detail part together.
    const int64_t llPage = static_cast<int64_t>(m_cRect.bottom) - m_cRect.top;
    if (cGetUpArrowRect(lSection).bContains(cPoint) || cGetDownArrowRect(lSection).bContains(cPoint))
        vStepArrows(lSection, cPoint, vecRects);
    else if (cThumb.bContains(cPoint))
    {
        cState.bDragging = true;
        // Offset and pointer are remembered at the press, and each move is worked out from them.
        // Adding up single moves would let rounding and limits pull the thumb away from the
        // pointer.
        cState.lDragStartOffset = cState.lOffset;
        cState.cDragStartPoint = cPoint;
    }
    else if (cNormalised({cThumb.left, cThumb.bottom, cBar.right, cBar.bottom - ulScale(BAR)}).bContains(cPoint))
    {
        cState.lOffset = lClamp(cState.lOffset + llPage);
        vClampScroll(lSection);
        vecRects.push_back(m_cRect);
    }
    else if (cNormalised({cBar.left, cBar.top + ulScale(BAR), cThumb.right, cThumb.top}).bContains(cPoint))
    {
        // The result may be negative when less than a page lies above; vClampScroll turns that
        // into 0.
        cState.lOffset = lClamp(cState.lOffset - llPage);
        vClampScroll(lSection);
        vecRects.push_back(m_cRect);
    }
}

// Selects the row under the point and, with bToggle, also expands or collapses it. The point is
// not tested against the tree part, so the caller must do that first, or rows scrolled under the
// detail part could be hit.
bool CLibraryView::bSelectRowsAt(const CXPPoint& cPoint, bool bToggle, std::vector<CXPRect>& vecRects)
{
    bool bHit = false;
    // The rows as they were pressed: a toggle changes which rows show.
    const std::vector<CLibraryViewNode*> vecVisible = vecVisibleNodes();
    for (uint32_t ulRow = 0; ulRow < vecVisible.size(); ++ulRow)
    {
        if (!cGetTreeRowRect(ulRow).bContains(cPoint))
            continue;
        bHit = true;
        // The row number stays right through the toggle below, because children come after their
        // parent in the list and only rows further down appear or vanish.
        m_ulSelectedRow = ulRow;
        vecRects.push_back(m_cRect);
        // A module row has nothing to expand: pressing it only selects the row and its library.
        CLibraryViewNode& cNode = *vecVisible[ulRow];
        if (bToggle && cNode.m_ulLevel == CLibraryViewNode::LEVEL_FOLDER)
            for (CLibraryViewNode* pcModule : cNode.m_vChildren)
                pcModule->m_bShown = !pcModule->m_bShown;
        else if (bToggle && cNode.m_ulLevel == CLibraryViewNode::LEVEL_LIBRARY)
            for (CLibraryViewNode* pcFolder : cNode.m_vChildren)
            {
                // Collapsing a library collapses its folders too.
                if (pcFolder->m_bShown)
                    for (CLibraryViewNode* pcModule : pcFolder->m_vChildren)
                        pcModule->m_bShown = false;
                // The folders' modules were hidden when the library was collapsed, so opening it
                // again shows closed folders.
                pcFolder->m_bShown = !pcFolder->m_bShown;
            }
        if (bToggle)
        {
            // The library is set before the clamping, because the height of the detail part
            // depends on the text now selected.
            m_strSelectedLibrary = cNode.m_pcLibrary->m_strManufacturer;
            vClampScroll(SECTION_TREE);
            vClampScroll(SECTION_DETAIL);
        }
    }
    return bHit;
}

void CLibraryView::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t, std::vector<CXPRect>& vecRects,
                               int32_t lWheelDelta)
{
    const bool bInTree = cGetSectionRect(SECTION_TREE).bContains(cPoint) && m_bVisible && !m_bTreeThumbDragging;
    switch (lType)
    {
    case MOUSE_LEFT_DOWN:
        vPressScrollBar(SECTION_TREE, cPoint, vecRects);
        vPressScrollBar(SECTION_DETAIL, cPoint, vecRects);
        // The drag flag is tested a second time because the press just handled may have grabbed
        // the thumb, while bInTree was worked out before it. Without this test, grabbing the thumb
        // would go on to look for a row.
        if (bInTree && !m_bTreeThumbDragging)
        {
            vecRects.push_back(m_cRect);
            bSelectRowsAt(cPoint, true, vecRects);
        }
        // The view takes the capture for any press, so a thumb drag goes on when the pointer
        // leaves the view and the release arrives here to end it.
        if (m_pcOwner != nullptr)
            m_pcOwner->vSetCaptureControl(this);
        break;
    case MOUSE_LEFT_UP:
        for (int32_t lSection : {SECTION_TREE, SECTION_DETAIL})
        {
            // The drag ends even when a refill has taken the section's bar away meanwhile.
            bool& bDragging = cSection(lSection).bDragging;
            // The bar is drawn with the drag flag, so the end of a drag needs a redraw.
            if (bDragging)
                vecRects.push_back(m_cRect);
            bDragging = false;
        }
        vecRects.push_back(m_cRect);
        if (m_pcOwner != nullptr)
            m_pcOwner->vSetCaptureControl(nullptr);
        break;
    case MOUSE_MOVE:
        for (int32_t lSection : {SECTION_TREE, SECTION_DETAIL})
        {
            const CSection cState = cSection(lSection);
            if (!cState.bDragging || !bNeedsScrollBar(lSection))
                continue;
            // The new offset starts from the one at the press, not from the last move, and is
            // limited to the content. Pulling the pointer far past the end and back therefore
            // brings the thumb back under it.
            cState.lOffset =
                lLimitOffset(lSection, lGetDragPosition(cState.lDragStartOffset, cPoint.y - cState.cDragStartPoint.y,
                                                        ulGetContentHeight(lSection), cState.lTrack));
            vecRects.push_back(m_cRect);
        }
        break;
    case MOUSE_WHEEL:
        for (int32_t lSection : {SECTION_TREE, SECTION_DETAIL})
        {
            const CSection cState = cSection(lSection);
            // Only the part under the pointer turns, and only if it has a bar. An offset of 100
            // with a delta of 30 becomes 70.
            if (bNeedsScrollBar(lSection) && cGetSectionRect(lSection).bContains(cPoint))
            {
                // A turn away from the user shows the rows above.
                cState.lOffset = lLimitOffset(lSection, static_cast<int64_t>(cState.lOffset) - lWheelDelta);
                vecRects.push_back(m_cRect);
            }
        }
        break;
    case MOUSE_DOUBLE_CLICK:
        // A double click on an arrow scrolls one more step, on top of the one made by the press
        // before it.
        vStepArrows(SECTION_TREE, cPoint, vecRects);
        vStepArrows(SECTION_DETAIL, cPoint, vecRects);
        if (m_pcOwner != nullptr)
            m_pcOwner->vSetCaptureControl(this);
        if (bInTree)
        {
            vecRects.push_back(m_cRect);
            // Only a double click on a module row loads it; the press before it already expanded.
            const CLibraryViewNode* pcSelected = bSelectRowsAt(cPoint, false, vecRects) ? pcGetSelectedNode() : nullptr;
            // The selected node is read only after a row was hit, so a double click beside the
            // rows cannot load the module selected earlier.
            if (pcSelected != nullptr && pcSelected->m_ulLevel == CLibraryViewNode::LEVEL_MODULE)
                vLoadModule(*pcSelected->m_pcModule, vecRects);
        }
        break;
    default:
        break;
    }
}

void CLibraryView::vLoadModule(const CModuleLibraryEntry& cModule, std::vector<CXPRect>& vecRects)
{
    // A family that cannot take the module would drop the settings it cannot hold (a limiter, FIR filters).
    if (m_pcDevice == nullptr || !cModule.bFitsFamily(m_pcDevice->ulGetDeviceFamily()))
    {
        bShowMessageBox(INCOMPATIBLE_MODULE, 0);
        return;
    }
    CControlMessage cLoad;
    // The module's data travels as a text value addressed to the view's own binding, so that
    // binding decides where the module is loaded.
    cLoad.vSetText(m_cBinding, cModule.m_strData);
    vSendValue(cLoad, vecRects);
}
