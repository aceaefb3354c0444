#pragma once

#include "controls/CScrollableListControl.h"

#include <memory>
#include <vector>

class CDevice;
struct CModuleLibrary;
struct CModuleLibraryEntry;
struct CModuleLibraryFolder;

// One row that the library tree can show: a library, one of its folders or one of a folder's modules.
struct CLibraryViewNode
{
    static constexpr int32_t LEVEL_LIBRARY = 0;
    static constexpr int32_t LEVEL_FOLDER = 1;
    static constexpr int32_t LEVEL_MODULE = 2;

    int32_t m_ulLevel = LEVEL_LIBRARY;
    // The parent is expanded.
    bool m_bShown = false;
    const CModuleLibrary* m_pcLibrary = nullptr;
    const CModuleLibraryFolder* m_pcFolder = nullptr;
    const CModuleLibraryEntry* m_pcModule = nullptr;
    // A library's folders, a folder's modules.
    std::vector<CLibraryViewNode*> m_vChildren;
};

// The module-library browser of the device panels: a collapsible tree of the core's libraries, their folders
// and modules over a 102-pixel detail section that shows the selected module's name and description, or the
// version and notes of the library last pressed. Each section scrolls on its own bar. A press expands or
// collapses a row; a double click on a module that the served device's family can take sends its data through the
// view's binding (the device's load-module parameter), and on one it cannot take tells the user and sends nothing.
// The tree is built once, from the libraries the core holds at construction.
class CLibraryView : public CScrollableListControl
{
public:
    static constexpr int32_t SECTION_TREE = 1;
    static constexpr int32_t SECTION_DETAIL = 2;
    static constexpr int32_t DETAIL_HEIGHT = 102;
    static constexpr const char* INCOMPATIBLE_MODULE = "This module is incompatible with this device.";

    // The device is the one the view loads modules into; it outlives the view (its editor owns the view).
    CLibraryView(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding, CDevice* pcDevice,
                 uint32_t ulStyle);
    ~CLibraryView() override;

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    // The visible rows.
    uint32_t ulGetRowCount() override;
    // By index among all nodes: the library's, folder's or module's name; empty past the end.
    CXPString strGetRowText(uint32_t ulNode) override;
    // By index among the visible rows.
    CXPRect cGetRowRect(uint32_t ulRow) override { return cGetTreeRowRect(ulRow); }

    // Keeps a section's offset within its content; the tree's also brings the selection into the rows.
    void vClampScroll(int32_t lSection);
    CXPRect cGetTreeRowRect(uint32_t ulRow);
    uint32_t ulGetContentHeight(int32_t lSection);
    bool bNeedsScrollBar(int32_t lSection);
    CXPRect cGetSectionRect(int32_t lSection) const;
    CXPRect cGetScrollBarRect(int32_t lSection) const;
    CXPRect cGetThumbRect(int32_t lSection);
    CXPString strGetDetailTitle();
    CXPString strGetDetailText();

    const std::vector<std::unique_ptr<CLibraryViewNode>>& cGetNodes() const { return m_vNodes; }

    CXPString m_strSelectedLibrary;
    int32_t m_lTreeScrollOffset = 0;
    int32_t m_lDetailScrollOffset = 0;
    bool m_bTreeThumbDragging = false;
    bool m_bDetailThumbDragging = false;
    int32_t m_lTreeDragStartOffset = 0;
    int32_t m_lDetailDragStartOffset = 0;
    CXPPoint m_cTreeDragStartPoint;
    CXPPoint m_cDetailDragStartPoint;

private:
    // One section's scroll state and geometry, so that both share their handling.
    struct CSection
    {
        int32_t& lOffset;
        bool& bDragging;
        int32_t& lDragStartOffset;
        CXPPoint& cDragStartPoint;
        int32_t lHeight;
        int32_t lTrack;
    };

    void vBuildTree();
    CSection cSection(int32_t lSection);
    std::vector<CLibraryViewNode*> vecVisibleNodes() const;
    CLibraryViewNode* pcGetSelectedNode() const;
    // The first node of the library last pressed, or null.
    const CModuleLibrary* pcGetSelectedLibrary() const;
    CXPRect cGetUpArrowRect(int32_t lSection) const;
    CXPRect cGetDownArrowRect(int32_t lSection) const;
    CXPRect cGetDetailTitleRect() const;
    CXPRect cGetDetailTextRect() const;
    // Offset within 0 .. content - section height.
    int32_t lLimitOffset(int32_t lSection, int64_t llOffset);
    // The press on a section's bar: arrows, thumb, page areas.
    void vPressScrollBar(int32_t lSection, const CXPPoint& cPoint, std::vector<CXPRect>& vecRects);
    void vStepArrows(int32_t lSection, const CXPPoint& cPoint, std::vector<CXPRect>& vecRects);
    // Selects the visible rows under the point; true when one was hit. Pressed rows also expand or collapse.
    bool bSelectRowsAt(const CXPPoint& cPoint, bool bToggle, std::vector<CXPRect>& vecRects);
    void vDrawSectionBar(CGraphicsContext& cContext, const CXPRect& cDirty, int32_t lSection);

    // Sends the module's data through the binding when the device can take it; else tells the user.
    void vLoadModule(const CModuleLibraryEntry& cModule, std::vector<CXPRect>& vecRects);

    CDevice* m_pcDevice;
    // Every node in display order: each library, then each of its folders followed by that folder's modules.
    std::vector<std::unique_ptr<CLibraryViewNode>> m_vNodes;
};
