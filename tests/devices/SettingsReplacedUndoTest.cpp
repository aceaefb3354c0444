// Settings replaced from a file or reset leave nothing to undo: an undo afterwards would set back a value from
// before the load. A file panel the user cancels replaces nothing and leaves the undo history alone.
#include "core/CCore.h"
#include "core/CUndoRedoObject.h"
#include "devices/BlockCodes.h"
#include "devices/DeviceTypeCodes.h"
#include "devices/DocumentDevices.h"
#include "devices/hul/CHulDevice.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/rav/CRavDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// The kind picks the branch of the switch in the test and the checks after it. The first three
// must leave the undo history empty, CANCELLED_OPEN_PANEL must leave it filled.
enum class EReplaceKind
{
    PRESET_FILE,
    OUTPUT_CHANNEL_FILE,
    RESET,
    CANCELLED_OPEN_PANEL,
};

// One family's way to write a file of the current settings (or of the output) and to load it back.
struct ReplaceFileCalls
{
    // Both stay empty in the reset and cancelled-panel rows. The test looks before it calls fnSave
    // but calls fnLoad unasked, so a row of either file kind must fill both.
    std::function<void(CDevice&, uint32_t, const std::wstring&)> fnSave;
    std::function<void(CDevice&, uint32_t, const std::wstring&)> fnLoad;
};

// The methods are template arguments, so the lambdas capture nothing and vWritePresetFile and
// vSavePresetFile fit the same signature. The static_cast checks nothing at run time: the eFamily
// of a row must create a TDevice, or the call is undefined behaviour.
template <class TDevice, auto pfnSave, auto pfnLoad> ReplaceFileCalls cReplacePresetCalls()
{
    return {[](CDevice& cDevice, uint32_t, const std::wstring& strPath)
            { (static_cast<TDevice&>(cDevice).*pfnSave)(strPath); },
            [](CDevice& cDevice, uint32_t, const std::wstring& strPath)
            { (static_cast<TDevice&>(cDevice).*pfnLoad)(strPath); }};
}

// Unlike the preset calls, these pass the channel on. Save, load and the mute edit of a row share
// one ulChannel, so the file is of the very output whose mute is changed.
template <class TDevice, auto pfnSave, auto pfnLoad> ReplaceFileCalls cReplaceOutputCalls()
{
    return {[](CDevice& cDevice, uint32_t ulChannel, const std::wstring& strPath)
            { (static_cast<TDevice&>(cDevice).*pfnSave)(ulChannel, strPath); },
            [](CDevice& cDevice, uint32_t ulChannel, const std::wstring& strPath)
            { (static_cast<TDevice&>(cDevice).*pfnLoad)(ulChannel, strPath); }};
}

struct ReplaceCase
{
    // Also the name of the file in the test folder, widened character by character: keep it plain
    // ASCII, different in each row and free of path separators.
    const char* pchName;
    EDeviceFamily eFamily;
    EReplaceKind eReplace;
    // The channel whose mute is edited: an output for the output-channel files.
    uint32_t ulChannel;
    ReplaceFileCalls cFiles;
    // The family's command that opens a preset file, for the cancelled panel.
    int32_t lOpenPresetCommand;
};

// Serves to read and to edit: a read passes 0 and takes m_lValue from the message that comes back,
// an edit passes the new value.
CControlMessage cReplaceMute(const CDevice& cDevice, uint32_t ulChannel, int32_t lValue)
{
    CControlMessage cMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID),
                                             static_cast<int32_t>(ulChannel), BlockCodes::OBJECT_GAIN,
                                             BlockCodes::GAIN_MUTE, 0, 0));
    cMessage.m_lValueKind = VALUE_FLAG;
    cMessage.m_lValue = lValue;
    return cMessage;
}
} // namespace

TEST(SettingsReplacedUndoTest, AFileLoadOrAResetEmptiesTheUndoHistoryAndACancelledPanelKeepsIt)
{
    // In the output rows the channel is the first output. Where inputs are numbered first that is
    // the number of inputs, so a Hul with inputs 0 and 1 has it at 2; Tarsk counts its outputs
    // from 0. The last field is 0 wherever no panel is opened.
    const std::vector<ReplaceCase> cCases = {
        {"Rav preset file", EDeviceFamily::Rav, EReplaceKind::PRESET_FILE, 0,
         cReplacePresetCalls<CRavDevice, &CRavDevice::vWritePresetFile, &CRavDevice::vReadPresetFile>(), 0},
        {"Tarsk preset file", EDeviceFamily::Tarsk, EReplaceKind::PRESET_FILE, 0,
         cReplacePresetCalls<CTarskDevice, &CTarskDevice::vWritePresetFile, &CTarskDevice::vReadPresetFile>(), 0},
        {"Mok preset file", EDeviceFamily::Mok, EReplaceKind::PRESET_FILE, 0,
         cReplacePresetCalls<CMokDevice, &CMokDevice::vWritePresetFile, &CMokDevice::vReadPresetFile>(), 0},
        {"Jux preset file", EDeviceFamily::Jux, EReplaceKind::PRESET_FILE, 0,
         cReplacePresetCalls<CJuxDevice, &CJuxDevice::vSavePresetFile, &CJuxDevice::vLoadPresetFile>(), 0},
        {"Wux preset file", EDeviceFamily::Wux, EReplaceKind::PRESET_FILE, 0,
         cReplacePresetCalls<CWuxDevice, &CWuxDevice::vSavePresetFile, &CWuxDevice::vLoadPresetFile>(), 0},
        {"Hul preset file", EDeviceFamily::Hul, EReplaceKind::PRESET_FILE, 0,
         cReplacePresetCalls<CHulDevice, &CHulDevice::vSavePresetFile, &CHulDevice::vLoadPresetFile>(), 0},
        {"Rav output file", EDeviceFamily::Rav, EReplaceKind::OUTPUT_CHANNEL_FILE, CRavDevice::NUM_INPUTS,
         cReplaceOutputCalls<CRavDevice, &CRavDevice::vWriteOutputChannelFile, &CRavDevice::vReadOutputChannelFile>(),
         0},
        {"Tarsk output file", EDeviceFamily::Tarsk, EReplaceKind::OUTPUT_CHANNEL_FILE, 0,
         cReplaceOutputCalls<CTarskDevice, &CTarskDevice::vWriteOutputChannelFile,
                             &CTarskDevice::vReadOutputChannelFile>(),
         0},
        {"Mok output file", EDeviceFamily::Mok, EReplaceKind::OUTPUT_CHANNEL_FILE, CMokDevice::NUM_INPUTS,
         cReplaceOutputCalls<CMokDevice, &CMokDevice::vWriteOutputChannelFile, &CMokDevice::vReadOutputChannelFile>(),
         0},
        {"Jux output file", EDeviceFamily::Jux, EReplaceKind::OUTPUT_CHANNEL_FILE, JuxProcObjs::NUM_INPUTS,
         cReplaceOutputCalls<CJuxDevice, &CJuxDevice::vSaveOutputChannelFile, &CJuxDevice::vLoadOutputChannelFile>(),
         0},
        {"Wux output file", EDeviceFamily::Wux, EReplaceKind::OUTPUT_CHANNEL_FILE, WuxProcObjs::NUM_INPUTS,
         cReplaceOutputCalls<CWuxDevice, &CWuxDevice::vSaveOutputChannelFile, &CWuxDevice::vLoadOutputChannelFile>(),
         0},
        {"Hul output file", EDeviceFamily::Hul, EReplaceKind::OUTPUT_CHANNEL_FILE,
         2 /* the first output of a two-input model */,
         cReplaceOutputCalls<CHulDevice, &CHulDevice::vSaveOutputChannelFile, &CHulDevice::vLoadOutputChannelFile>(),
         0},
        {"Rav reset", EDeviceFamily::Rav, EReplaceKind::RESET, 0, {}, 0},
        {"Tarsk reset", EDeviceFamily::Tarsk, EReplaceKind::RESET, 0, {}, 0},
        {"Mok reset", EDeviceFamily::Mok, EReplaceKind::RESET, 0, {}, 0},
        {"Jux reset", EDeviceFamily::Jux, EReplaceKind::RESET, 0, {}, 0},
        {"Wux reset", EDeviceFamily::Wux, EReplaceKind::RESET, 0, {}, 0},
        {"Rav cancelled panel", EDeviceFamily::Rav, EReplaceKind::CANCELLED_OPEN_PANEL, 0, {}, 23},
        {"Tarsk cancelled panel", EDeviceFamily::Tarsk, EReplaceKind::CANCELLED_OPEN_PANEL, 0, {}, 22},
        {"Mok cancelled panel", EDeviceFamily::Mok, EReplaceKind::CANCELLED_OPEN_PANEL, 0, {}, 24},
    };
    const std::string strFolder = strMakeTestFolder("settings-replaced-undo");
    for (const ReplaceCase& cCase : cCases)
    {
        // Declared before the core, so destroyed after it: the core has its services for its whole
        // life. Both are new for each row, so no undo entry or queued work passes from one row to
        // the next.
        CScopedScriptedServices cServices;
        CCore cCore;
        CDevice& cDevice = cAddToDocument(cCore, vecGetFamilyTypeCodes(cCase.eFamily).front());
        const std::string strFile = strFolder + "/" + cCase.pchName;
        const std::wstring strPath(strFile.begin(), strFile.end());
        // The file has to be written before the edit, so that it holds the unedited mute. With a
        // mute of 0 the file holds 0, the edit makes it 1 and the load must bring back 0.
        if (cCase.cFiles.fnSave)
            cCase.cFiles.fnSave(cDevice, cCase.ulChannel, strPath);
        // Read from the device and not assumed, so the row works whichever way the mute starts: 1
        // - lSaved turns 0 into 1 and 1 into 0.
        const int32_t lSaved = cCore.cGetControlValue(cReplaceMute(cDevice, cCase.ulChannel, 0)).m_lValue;

        // The edit as a control makes it: the value before it recorded, then the change.
        std::vector<CXPRect> cRects;
        // This gives the history an entry to lose. With an empty history the later check that
        // nothing can be undone would pass even if the load never touched it.
        cCore.vAddUndoObject(std::make_unique<CUndoRedoObject>(
            CUndoRedoObject::TYPE_PARAMETERS, cCore.cGetControlValue(cReplaceMute(cDevice, cCase.ulChannel, 0))));
        cCore.vHandleControlMessage(cReplaceMute(cDevice, cCase.ulChannel, 1 - lSaved), cRects, nullptr, true, false,
                                    true);
        // A failed ASSERT leaves the whole test, so the rows after it don't run. Without a changed
        // mute, a load that did nothing would look like one that restored the value.
        ASSERT_EQ(cCore.cGetControlValue(cReplaceMute(cDevice, cCase.ulChannel, 0)).m_lValue, 1 - lSaved)
            << cCase.pchName;

        switch (cCase.eReplace)
        {
        case EReplaceKind::PRESET_FILE:
        case EReplaceKind::OUTPUT_CHANNEL_FILE:
            cCase.cFiles.fnLoad(cDevice, cCase.ulChannel, strPath);
            break;
        case EReplaceKind::RESET:
            cDevice.vResetSettings();
            break;
        case EReplaceKind::CANCELLED_OPEN_PANEL:
        {
            // The answer is set before the command is sent, so it is ready whether the panel is
            // asked for at once or only when the queue runs below.
            cServices.cWindow().vAnswerOpenPanel(L"");
            CControlMessage cOpen(
                CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, cCase.lOpenPresetCommand, 0, 0));
            cOpen.m_lValueKind = VALUE_FLAG;
            cOpen.m_lValue = 1;
            cCore.vHandleControlMessage(cOpen, cRects, nullptr, true, false, true);
            break;
        }
        }
        // Work that the load, the reset or the command has posted runs here. The checks below must
        // see the state after it, not one still about to change.
        cServices.cQueue().ulRunPending();

        // Nothing was replaced in this row, so it ends here: the checks below expect an emptied
        // history.
        if (cCase.eReplace == EReplaceKind::CANCELLED_OPEN_PANEL)
        {
            EXPECT_TRUE(cCore.bCanUndo()) << cCase.pchName;
            continue;
        }
        // The mute as the replacement left it, the value that the undo below must not change.
        const int32_t lReplaced = cCore.cGetControlValue(cReplaceMute(cDevice, cCase.ulChannel, 0)).m_lValue;
        // A file must bring back the value it was saved with. A reset goes to the device's own
        // settings, so its result is taken as it is and not compared with lSaved.
        if (cCase.eReplace != EReplaceKind::RESET)
        {
            EXPECT_EQ(lReplaced, lSaved) << cCase.pchName;
        }
        EXPECT_FALSE(cCore.bCanUndo()) << cCase.pchName;
        // Undo is called although bCanUndo has just denied it: a call on an empty history has to
        // be harmless too. The queue runs again so that anything the undo posts is done before the
        // mute is read.
        cCore.vUndo(1);
        cServices.cQueue().ulRunPending();
        EXPECT_EQ(cCore.cGetControlValue(cReplaceMute(cDevice, cCase.ulChannel, 0)).m_lValue, lReplaced)
            << cCase.pchName;
        // An entry left for redo could bring back the edit made before the replacement, so this
        // side of the history must be empty as well.
        EXPECT_FALSE(cCore.bCanRedo()) << cCase.pchName;
    }
}
