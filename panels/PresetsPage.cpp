/*
 * Builds the page's controls from the family's codes, then places them, shows or hides them and
 * paints what lies behind them. cMakePresetsPage comes first: it returns the pointers in a
 * CPresetsPage, and the other functions follow them without a null check. Layout comes before
 * painting, because the column headings take their position from the list's current rectangle.
 */
#include "panels/PresetsPage.h"

#include "controls/CButtonControl.h"
#include "controls/CMokPresetControl.h"
#include "drawing/CXPFont.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CPagedEditorPanel.h"
#include "panels/ChannelStrip.h"
#include "panels/EditorDrawing.h"

#include <utility>

CPresetsPage cMakePresetsPage(CEditorBuilder& cBuilder, const CPresetsPageTable& cTable)
{
    CPagedEditorPanel& cPanel = cBuilder.cPanel();
    // The text buttons differ only in code and caption; the rest of the binding, the size and the
    // pages are the same for the four.
    auto fnCommand = [&](int32_t lCode, const char* pchCaption)
    {
        return cBuilder.pcButton(CButtonRow{.cBinding = {-1, 0, lCode},
                                            .lWidth = 60,
                                            .lHeight = 20,
                                            .pchCaption = pchCaption,
                                            .lFontPoints = 8,
                                            .ulPages = cTable.ulPages});
    };
    // The same image serves for off and on, so an icon looks alike in both states.
    auto fnIcon = [&](int32_t lCode, int32_t lImage)
    {
        return cBuilder.pcButton(CButtonRow{.cBinding = {-1, 0, lCode},
                                            .lWidth = IMAGE_SIZE,
                                            .lOffImage = lImage,
                                            .lOnImage = lImage,
                                            .ulPages = cTable.ulPages});
    };
    CPresetsPage cPage;
    cPage.pcStore = fnCommand(cTable.lStore, "Store");
    cPage.pcRecall = fnCommand(cTable.lRecall, "Recall");
    cPage.pcDelete = fnCommand(cTable.lDelete, "Delete");
    cPage.pcRename = fnCommand(cTable.lRename, "Rename");
    // The panel receives the list through a unique_ptr and hands back the pointer kept here. Of
    // the size given, only the width of 300 outlasts vLayoutPresetsPage, which stretches the
    // height to the panel.
    cPage.pcList =
        cPanel.pcAdd(std::make_unique<CMokPresetControl>(&cPanel, CEditorBuilder::cSize(300, 250),
                                                         cPanel.cBinding(-1, 0, cTable.lList), cTable.ulPresets, 0),
                     cTable.ulPages);
    cPage.pcList->m_cSelectedRowColour = CXPColour::cFromARGB(cBuilder.ulBrandColour());
    cPage.pcSavePresetFile = fnIcon(cTable.lSavePresetFile, cTable.lFileSaveImage);
    cPage.pcOpenPresetFile = fnIcon(cTable.lOpenPresetFile, cTable.lFileOpenImage);
    cPage.pcReset = cBuilder.pcButton(CButtonRow{.cBinding = {-1, 0, cTable.lReset},
                                                 .lWidth = 200,
                                                 .lHeight = 30,
                                                 .pchCaption = "Reset Current Settings to Default",
                                                 .lFontPoints = 8,
                                                 .ulPages = cTable.ulPages});
    cPage.pcOpenLibrary = fnIcon(cTable.lOpenLibrary, cTable.lFileOpenImage);
    cPage.pcSaveLibrary = fnIcon(cTable.lSaveLibrary, cTable.lFileSaveImage);
    return cPage;
}

void vLayoutPresetsPage(const CPresetsPage& cPage, int32_t lBottom)
{
    const int32_t lTop = ulScale(100);
    const int32_t lGap = ulScale(20);
    // Each button starts from the right edge of the one just placed, so these calls have to run
    // from left to right. In design units Store spans 12 to 72, Recall 92 to 152, Rename 172 to
    // 232 and Delete 252 to 312. This is not the creation order, where Delete precedes Rename.
    vPlace(cPage.pcStore, ulScale(12), lTop);
    vPlace(cPage.pcRecall, cPage.pcStore->m_cRect.right + lGap, lTop);
    vPlace(cPage.pcRename, cPage.pcRecall->m_cRect.right + lGap, lTop);
    vPlace(cPage.pcDelete, cPage.pcRename->m_cRect.right + lGap, lTop);
    const CXPRect& cList = cPage.pcList->m_cRect;
    // cList refers to the list's own rectangle, but the new one is complete before vSetRect runs,
    // so the old width carries over and repeated layouts don't change it. The top comes to 100 +
    // 20 + 80 = 200 design units.
    cPage.pcList->vSetRect(CXPRect{ulScale(12), cPage.pcStore->m_cRect.bottom + ulScale(80),
                                   ulScale(12) + cList.right - cList.left, lBottom - ulScale(20)});
    // A list scrolled to its end and then made taller would show blank rows, or hide its first rows for good.
    cPage.pcList->vClampScroll();
    vPlace(cPage.pcSavePresetFile, ulScale(18 + 400), lTop);
    vPlace(cPage.pcOpenPresetFile, cPage.pcSavePresetFile->m_cRect.right + lGap, lTop);
    vPlace(cPage.pcReset, cPage.pcOpenPresetFile->m_cRect.right + lGap, lTop);
    // 186 lies 30 below the top of the "Preset Library" box at 156, just as the upper row at 100
    // lies 30 below the box at 70.
    const int32_t lLibraryTop = ulScale(100 + 6 + 80);
    vPlace(cPage.pcSaveLibrary, ulScale(418), lLibraryTop);
    vPlace(cPage.pcOpenLibrary, cPage.pcSaveLibrary->m_cRect.right + lGap, lLibraryTop);
}

void vShowPresetsCommands(const CPresetsPage& cPage, bool bStore, bool bRecall, bool bFiles)
{
    // The three commands that share bStore appear and vanish together, while Recall has its own
    // flag and can stay when they go. The list's visibility is not changed here.
    cPage.pcStore->vSetVisible(bStore);
    cPage.pcDelete->vSetVisible(bStore);
    cPage.pcRename->vSetVisible(bStore);
    cPage.pcRecall->vSetVisible(bRecall);
    for (CBaseControl* pcControl : std::initializer_list<CBaseControl*>{
             cPage.pcOpenLibrary, cPage.pcSaveLibrary, cPage.pcOpenPresetFile, cPage.pcSavePresetFile, cPage.pcReset})
        pcControl->vSetVisible(bFiles);
}

void vDrawPresetsBackground(CGraphicsContext& cContext, const CXPRect& cDirty, const CPresetsPage& cPage,
                            CXPFont& cFont, int32_t lWidth, int32_t lHeight)
{
    auto fnBox = [&](const CXPRect& cBox, const char* pchTitle, int32_t lTitleRight)
    {
        // Box and title are tested separately, so a repaint that touches only the lower part of a
        // box leaves out its title.
        if (bRectsMeet(cBox, cDirty))
            vDarkBox(cContext, cBox);
        const CXPRect cTitle{cBox.left + ulScale(5), cBox.top + ulScale(5), lTitleRight, cBox.top + ulScale(22)};
        if (bRectsMeet(cTitle, cDirty))
            vDrawCaption(cContext, cTitle, cFont, pchTitle, FLAGS_LEFT_TOP);
    };
    vSetCaptionSize(cFont, 12);
    fnBox(CXPRect{ulScale(6), ulScale(70), ulScale(406), lHeight - ulScale(6)}, "Presets", ulScale(386));
    const CXPRect& cList = cPage.pcList->m_cRect;
    // The scroll bar takes 15 units from the list's right end, so the headings move left with the
    // columns while it is needed.
    const int32_t lRight = cList.right - (cPage.pcList->bNeedsScrollBar() ? ulScale(15) : 0);
    const int32_t lY = cList.top - ulScale(2);
    // The offsets run 47, 33, 19 and 5, one column every 14 units. With the list's right edge at
    // 312 and no scroll bar, the headings stand at 265, 279, 293 and 307.
    int32_t lOffset = 47;
    for (const char* pchHeading : {"Mute On Recall", "Recall Inputs", "Recall Matrix", "Recall Outputs"})
    {
        const int32_t lX = lRight - ulScale(lOffset);
        lOffset -= 14;
        // The rectangle is a single point that anchors the turned text. The size of 9 is passed
        // directly, so the 12 points set for the "Presets" title don't apply here.
        vDrawRotatedText(cContext, CXPRect{lX, lY, lX, lY}, cFont.strName, 9, pchHeading, FLAGS_LEFT_TOP, cFont.cColour,
                         270);
    }
    // This has to follow the "Presets" title, which is drawn at 12 points; the two smaller boxes
    // use 9.
    vSetCaptionSize(cFont, 9);
    // The boxes are 80 high and span 70 to 150 and 156 to 236, which leaves a gap of 6 between
    // them.
    for (const auto& [lTop, pchTitle] : {std::pair{70, "Current Settings"}, std::pair{156, "Preset Library"}})
        fnBox(CXPRect{ulScale(412), ulScale(lTop), lWidth - ulScale(6), ulScale(lTop + 80)}, pchTitle,
              lWidth - ulScale(26));
}
