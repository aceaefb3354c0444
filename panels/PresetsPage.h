#pragma once

#include "panels/CEditorBuilder.h"

#include <cstdint>

struct CXPFont;

class CButtonControl;
class CGraphicsContext;
class CMokPresetControl;

// The presets page of a family editor, made from the family's device-level codes: "Store", "Recall", "Delete",
// "Rename", the preset list, the preset file icons, "Reset Current Settings to Default" and the library file icons,
// in that creation order; and its layout: the four commands in a row, the list below them, the icons to the right.

struct CPresetsPage
{
    CButtonControl* pcStore = nullptr;
    CButtonControl* pcRecall = nullptr;
    CButtonControl* pcDelete = nullptr;
    CButtonControl* pcRename = nullptr;
    CMokPresetControl* pcList = nullptr;
    CButtonControl* pcSavePresetFile = nullptr;
    CButtonControl* pcOpenPresetFile = nullptr;
    CButtonControl* pcReset = nullptr;
    CButtonControl* pcOpenLibrary = nullptr;
    CButtonControl* pcSaveLibrary = nullptr;
};

struct CPresetsPageTable
{
    int32_t lStore;
    int32_t lRecall;
    int32_t lDelete;
    int32_t lRename;
    int32_t lList;
    uint32_t ulPresets;
    int32_t lSavePresetFile;
    int32_t lOpenPresetFile;
    int32_t lReset;
    int32_t lOpenLibrary;
    int32_t lSaveLibrary;
    int32_t lFileOpenImage;
    int32_t lFileSaveImage;
    uint32_t ulPages;
};

CPresetsPage cMakePresetsPage(CEditorBuilder& cBuilder, const CPresetsPageTable& cTable);
// The commands as the lock leaves them: "Store", "Delete" and "Rename"; "Recall"; the file icons and reset.
void vShowPresetsCommands(const CPresetsPage& cPage, bool bStore, bool bRecall, bool bFiles);
// Store at (12, 100), then Recall, Rename and Delete 20 apart; the list from 80 below them to 20 above the bottom,
// its scrolling kept within its rows; the preset file icons and reset from x 418 at the top, the library icons 86
// lower.
void vLayoutPresetsPage(const CPresetsPage& cPage, int32_t lBottom);
// The page's background: the list's box headed "Presets" with the four recall columns' titles read upward over
// the list's right end (left of its scroll bar), and the "Current Settings" and "Preset Library" boxes of the
// icons. The font keeps the last size set.
void vDrawPresetsBackground(CGraphicsContext& cContext, const CXPRect& cDirty, const CPresetsPage& cPage,
                            CXPFont& cFont, int32_t lWidth, int32_t lHeight);
