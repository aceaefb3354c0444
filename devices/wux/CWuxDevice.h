#pragma once

#include "core/CModuleLibrary.h"
#include "devices/CDSPFamilyDevice.h"
#include "devices/ChannelMenuTags.h"
#include "devices/CopyOnWrite.h"
#include "devices/LockedPresetLoad.h"
#include "devices/ModuleInfo.h"
#include "devices/PresetMemoryInfo.h"
#include "devices/SettingsCopy.h"
#include "devices/WuxOutputLimits.h"
#include "devices/WuxProcObjs.h"
#include "devices/wux/WuxDeviceInfo.h"
#include "devices/wux/WuxDeviceMemoryInfo.h"
#include "devices/wux/WuxSourceSelects.h"
#include "drawing/CXPImage.h"
#include "drawing/MeterBar.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CWuxControlPanel;
using WuxSettings = CFamilySettings<WuxProcObjs, WuxDeviceMemoryInfo, vSerialiseWuxDeviceMemoryInfo>;
class RavProcObjs;
struct RavDeviceMemoryInfo;

// One filter of a unit's channel record.
struct WuxFilterFields
{
    int32_t lType = 0, lFrequency = 0, lGain = 0, lQ = 0, lBypass = 0, lLock = 0;
};

// A Wux processor with loadable speaker modules: eight inputs, eight outputs, eight module slots and 100 stored
// presets. It holds the application's whole copy of one unit: what the unit reports, the current settings with
// their memory information, output limits, module slots and source selects, and the same for every preset.
class CWuxDevice : public CDSPFamilyDevice<CWuxDevice, CWuxControlPanel, WuxDeviceInfo, WuxSettings>,
                   public ChannelMenuTags
{
public:
    static constexpr uint32_t WUX_TYPE = 319;
    static constexpr uint32_t NUM_PRESETS = 100;
    static constexpr uint32_t NUM_MODULE_SLOTS = 8;
    static constexpr uint32_t DEVICE_STATUS_BYTES = 76;
    static constexpr uint32_t FIR_BLOCKS = 4;
    static constexpr uint32_t FIR_BLOCK_COEFFICIENTS = 256;
    static constexpr uint32_t FIR_NAME_BYTES = 64;
    // Firmware gates: locked settings need a later firmware than 1.0.1.20, FIR data 1.0.1.70.
    static constexpr uint32_t FIRMWARE_LAST_WITHOUT_LOCKS = 100120;
    static constexpr uint32_t FIRMWARE_FIR = 100170;
    // The unit's record of one current channel, as GET_CHANNEL_DATA answers it.
    static constexpr uint32_t INPUT_RECORD_BYTES = 456;
    static constexpr uint32_t OUTPUT_RECORD_BYTES = 552;

    // The family's own device-level messages.
    static constexpr uint32_t MSG_GET_MODULE_INFO = 177;
    static constexpr uint32_t MSG_SET_MODULE_INFO = 178;
    static constexpr uint32_t MSG_GET_CHANNEL_DATA = 179;
    static constexpr uint32_t MSG_SET_CHANNEL_DATA = 180;
    static constexpr uint32_t MSG_GET_CHANNEL_LIMITS = 181;
    static constexpr uint32_t MSG_SET_CHANNEL_LIMITS = 182;
    static constexpr uint32_t MSG_GET_MODULE_SOURCES = 183;
    static constexpr uint32_t MSG_SET_MODULE_SOURCES = 184;
    static constexpr uint32_t MSG_GET_SOURCE_SELECTS = 185;
    static constexpr uint32_t MSG_SET_SOURCE_SELECTS = 186;
    static constexpr uint32_t MSG_REQUEST_CHANNEL_DATA = 187;
    static constexpr uint32_t MSG_SET_IP_CONFIG = 188;
    // Sent after the current settings when the document's settings go to the unit.
    static constexpr uint32_t MSG_SEND_SETTINGS_DONE = 124;

    // Module-level edits address a module slot by the index word.
    static constexpr int32_t MODULE_LEVEL_CHANNEL = -2;
    // A module slot's record and its texts: the live slot's, or the export copy's while the export page shows.
    static constexpr int32_t OBJECT_MODULE_TEXTS = 100;
    static constexpr int32_t MODULE_DESCRIPTION = 101;
    static constexpr int32_t MODULE_NAME = 102;
    static constexpr int32_t MODULE_OUTPUT_NAME = 103;
    static constexpr int32_t MODULE_PROTECTION = 104;
    static constexpr int32_t MODULE_NOTES = 105;
    static constexpr int32_t MODULE_FILE_VERSION = 106;
    static constexpr int32_t MODULE_SYSTEM_VIEW_ICON = 107;
    // Object codes of channel blocks beyond those every family shares (see CDSPFamilyDevice); -1 addresses the
    // channel's commands.
    static constexpr int32_t OBJECT_MATRIX_GAIN = 1;
    static constexpr int32_t OBJECT_EQ = 3;
    static constexpr int32_t OBJECT_LIMITER = 16;
    static constexpr int32_t OBJECT_SOURCE_SELECT = 17;
    // The limits editor of the selected output, whatever the channel.
    static constexpr int32_t OBJECT_FIRST_LIMITS = 100;
    static constexpr int32_t OBJECT_LAST_LIMITS = 104;
    // Recall flags of a stored preset: the inputs, the outputs stay as they are.
    static constexpr uint32_t RECALL_LEAVES_INPUTS = 1u << 1;
    static constexpr uint32_t RECALL_LEAVES_OUTPUTS = 1u << 3;
    // Routes of each channel a recall from the panel takes with it.
    static constexpr uint32_t RECALLED_ROUTES = 4;
    // Channel commands.
    static constexpr int32_t COMMAND_BYPASS_ALL_EQ = 34;
    static constexpr int32_t COMMAND_RESET_PEQ = 35;

    CWuxDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
               const MACAddress& cMACAddress);

    // The document form: the device header, then int32 version 1, the reported information, the current image
    // and memory information, the count of stored presets and each with its index (0-99), memory information and
    // image. A load is read whole into copies first: a damaged record or a preset index beyond 99 changes nothing.
    void vSerialise(CXPArchive& cArchive) override;
    // Takes a version 1 entry's settings and sends the current settings, whatever the entry held.
    void vRecallSnapshot(const CSnapshotEntry& cEntry) override;
    // The unit's device-level records; a record shorter than its layout is dropped.
    void vHandleDeviceMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    // The Wux's own messages, then those the families answer alike.
    void vHandleUnitMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    CUnitMessageOptions cGetUnitMessageOptions() override;
    // The answers of the fetch: one that answers nothing outstanding is late or repeated and is dropped. Any other
    // record but an acknowledgement or meter data may come from a change on the unit's side, after which what the
    // unit was seen to hold is no longer known.
    bool bIsAnswerOnly(const CCommsRecord& cRecord) override;
    // A record the unit answers with a bare result is read back next, unless the unit was seen to hold those very
    // bytes already; the read's answer is compared with the record and taken whole, and the record goes again
    // while the unit holds other bytes (at most three times). Any answered message forgets the held records it may
    // have changed.
    bool bTakeAnswer(const CCommsMessage& cAnswered, const CCommsRecord& cRecord) override;
    void vStrayAnswerSeen() override;
    // A channel record the unit sends on its own: a whole input or output (block -1, id 104), true once applied,
    // or one block of a channel. Each value goes through the dispatcher as the unit's; a record shorter than its
    // layout is dropped.
    bool bTakeChannelRecord(const CCommsMessage& cMessage) override;
    uint32_t ulGetDeviceFamily() override { return DEVICE_FAMILY_WUX; }
    // 8 inputs and 8 outputs on type code 319.
    static CModelChannels cModelChannelsOf(uint32_t ulDeviceType);
    // The unit in its rack: logo, name, model and status lamp.
    void vDrawRackRow(CGraphicsContext& cContext, const CXPRect& cRect) override;
    // Input bars show the level (-60 offline or muted); output bars the level below the limiter's threshold
    // line, which tops their scale.
    CXPRect vDrawSysMonMeters(CGraphicsContext& cContext, const CXPRect& cRect) override;
    // The channel's level in dB; true above -1 dB.
    bool bGetChannelMeterLevel(uint32_t ulChannel, float& fLevel) override;
    CXPRect cGetSysMonTileRect(const CXPRect& cRect) override;
    // A firmware file naming the family: opens it in 512-byte blocks and asks the unit to start taking it; the
    // unit's answers carry the upload on. Refused, after telling the user, for another family's file.
    bool vStartFirmwareUpgrade(const std::wstring& strPath) override;
    // The firmware window on the newest Wux image the application holds; then the unit's version is that
    // image's when the load completed. Main thread, without the device mutex.
    void vRunFirmwareUpgrade() override;
    // A unit that stopped answering ends a running upload.
    void vConnectionLost() override;
    // The version is known and older than the newest Wux image that came with the application.
    bool bIsFirmwareUpdateAvailable() override;
    // Joining a link: the other Wux device's current settings, or one of its channels into one of this device's
    // of the same kind, all but the categories "Link All Except" leaves out; every output block stays bound to
    // this device's limits, and the unit gets what changed. Main thread.
    void vCopyDeviceSettings(CDevice* pcOther, uint32_t ulLinkFlags) override;
    void vCopyChannelSettings(CDevice* pcOther, uint32_t ulFrom, uint32_t ulTo, uint32_t ulLinkFlags) override;
    // Channel edits, the bypass-all switch and the PEQ reset go to linked devices; presets, files, locks and the
    // network warn and stay; every other device-level command stays.
    uint32_t ulGetLinkFlags(const CControlMessage& cMessage) override;
    // Mode 0 asks the unit for its settings; any other mode sends it the document's settings and presets.
    void vSyncSettingsOnConnect(uint32_t ulGoOnlineMode) override;
    // Applies one edit to the settings copy. Channel edits address a block by object code (EQ filters by display
    // position); channel -1 carries the EQ band commands. A user edit is refused while a restricted lock guards it,
    // and its message is queued only while the core is online; changes from the unit or a link queue nothing.
    void vSetParameter(const CControlMessage& cMessage, bool bUser, bool bExempt) override;
    // The current value of a binding: a module slot's (channel -2), the limits being edited and a source select's
    // indicator text of a channel; the rest as the families answer alike, with the Wux's own device-level values.
    CControlMessage cGetParameter(const CControlMessage& cQuery) override;
    // The preset last recalled or stored (0-99); none while the current-preset byte names none.
    uint32_t ulGetCurrentPreset() override;
    // Whether a control may be used now. A device-level command: band removal and navigation need added bands,
    // a source channel a source type, the network fields network editing on an online unit. A channel or module
    // item: not while the unit's PIN lock restricts it, then as its block allows.
    bool bIsParameterEnabled(const CControlMessage& cQuery) override;
    // A channel or module item that a loaded module's limits or a locked preset's lock bytes hide (locked), or
    // lock or hide (read-only); the PIN lock plays no part.
    bool bIsParameterLocked(const CControlMessage& cQuery) override;
    bool bIsParameterReadOnly(const CControlMessage& cQuery) override;
    // Dynamic-EQ band 0-2 of an input; null for anything else.
    CDEQObj* pcGetInputDEQBand(uint32_t ulChannel, uint32_t ulBand);

    // Draws the meter bars of one loaded module's ways inside its system-view block, right-aligned, each as its
    // output's bar; what it covered, empty for a slot without ways.
    virtual CXPRect cDrawModuleMeters(CGraphicsContext& cContext, const CXPRect& cRect, uint32_t ulSlot);
    // 8 on type code 319, else 0.
    virtual uint32_t ulGetNumModuleSlots();

    // Asks whether the modules holding the selected outputs may go; true to go on, at once when none is selected.
    bool bConfirmModuleLoad(const CModuleChannelSelection& alSelection) override;
    // A module from its data (length word, format version, description, then per way its limits and output
    // settings) or from a module file, into the selected outputs: the modules holding them are unloaded, the
    // module takes the first free slot and the outputs its settings and limits; every output then left without
    // a module gets a default one. A module that does not read whole loads nothing and tells the user.
    // Main thread.
    void vLoadModule(const uint8_t* pchData, uint32_t ulSize, const CModuleChannelSelection& alSelection,
                     bool bCanExport) override;
    void vLoadModuleFile(const std::wstring& strPath, const CModuleChannelSelection& alSelection,
                         bool bCanExport) override;
    // A module file chosen by the user: a protected module opened with Shift asks for its password and may be
    // exported again. Then the channel-assignment window. Main thread, without the device mutex.
    void vOpenModuleFile(const std::wstring& strPath, bool bShift);
    // The open panel, then a file with the module extension (exactly) opened as above.
    void vChooseModuleFile();
    // The same for a module library entry's data line, the module lists filled again after it.
    void vAssignLibraryModule(const CXPString& strData) override;
    // The edited copy of the panel's selected module, one file version on and with a real GUID, is written as a
    // module file; once the file is written it becomes the slot's and goes to the unit, and a protected module
    // cannot be exported again. False when the file could not be written: the old file and the device are then
    // as they were. Main thread.
    bool vSaveModuleFile(const std::wstring& strPath);
    // Settings files. Every load is read whole into a copy and checked first: a cut, damaged or out-of-range file
    // is refused with the family's text and changes nothing. A load that is carried out returns the module
    // slots to their defaults and sends the unit all it changed. Every save replaces the file whole or not at all,
    // and answers false when it could not (the old file is then kept); settings a load would refuse as out of range
    // are not written. Main thread.
    // A preset: the current settings record and image.
    bool vSavePresetFile(const std::wstring& strPath);
    void vLoadPresetFile(const std::wstring& strPath);
    // A locked preset (version 1, the password in Base64, then a preset) loads with its locks; a file of another
    // version loads nothing and says nothing. With its password entered its locks are cleared; false when
    // nothing was loaded, which is said.
    void vLoadLockedPresetFile(const std::wstring& strPath);
    bool bLoadLockedPresetWithPassword(const std::wstring& strPath);
    // A Rav preset: its outputs' crossovers, gains, delays and crosspoints and its header over the defaults.
    void vImportRavPresetFile(const std::wstring& strPath);
    // A library: version 2, the 100 present flags, then every preset's record and image. A load (versions 1 and
    // 2) takes the presets the file holds and sends each stored one, deleting the others on the unit; true when
    // it sent any. A locked preset is refused by firmware that cannot hold it.
    bool vSaveLibraryFile(const std::wstring& strPath);
    bool vLoadLibraryFile(const std::wstring& strPath);
    // A Rav library (version 1, 30 presets) converted as a Rav preset is.
    bool vImportRavLibraryFile(const std::wstring& strPath);
    // One output's processing (channel 8-15): version 3 with the output's FIR coefficients and file name, whose
    // coefficients a load never applies; Rav output-channel files give the first 8 bands.
    bool vSaveOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath);
    void vLoadOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath);
    void vImportRavOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath);
    // The save panel, then the page of the modules.
    void vExportSelectedModule();
    bool bCanExportModule(uint32_t ulSlot) const;
    // The slot shown at a display position, -1 for none; the first position showing a slot, -1 for none.
    int32_t lGetModuleAtPosition(uint32_t ulPosition) const;
    int32_t lGetModulePosition(uint32_t ulSlot) const;
    // The order changes and goes to the unit. The caller holds the device mutex.
    void vSwapModulePositions(uint32_t ulFirst, uint32_t ulSecond);
    void vAddModuleToOrder(uint32_t ulSlot);
    // Nothing for a slot not in the order.
    void vRemoveModuleFromOrder(uint32_t ulSlot);
    // Empty texts, no outputs, no channels, an all-zero GUID.
    static void vClearModuleSlot(ModuleInfo& cModule);
    // The slot whose module has a way on the output; -1 when none has.
    int32_t lModuleSlotHolding(uint32_t ulOutput) const;

    // Brings an image and its memory information to the family's defaults under the name; the recall flags stay.
    void vSetDefaultSettings(WuxProcObjs& cProcObjs, WuxDeviceMemoryInfo& cMemoryInfo, const std::string& strName);
    // The same for the image and record alone: the device's module slots stay. File readers start from it, so
    // that thresholds carry the family's level offset before a file's values are tested.
    void vSetDefaultImage(WuxProcObjs& cProcObjs, WuxDeviceMemoryInfo& cMemoryInfo, const std::string& strName) const;
    void vSetDefaultBlocks(WuxProcObjs& cProcObjs) const;
    void vSetDefaultMemoryInfo(WuxDeviceMemoryInfo& cMemoryInfo, const std::string& strName) const;
    // Points every output block of the current and preset images at its entry of the matching limits, and holds the
    // current image's outputs within them: whatever the image was given answers to this unit's limits.
    void vBindOutputLimits();

    // The message builders; p is 0 for the current settings, 1-100 for a stored preset.
    std::unique_ptr<CCommsMessage> pcBuildMemoryInfoMessage(uint32_t ulPreset) const;
    std::unique_ptr<CCommsMessage> pcBuildChannelDataMessage(uint32_t ulChannel, uint32_t ulPreset) const;
    std::unique_ptr<CCommsMessage> pcBuildChannelLimitsMessage(uint32_t ulChannel, uint32_t ulPreset) const;
    std::unique_ptr<CCommsMessage> pcBuildModuleInfoMessage(uint32_t ulSlot, uint32_t ulPreset) const;
    std::unique_ptr<CCommsMessage> pcBuildModuleSourcesMessage(uint32_t ulSlot, uint32_t ulPreset) const;
    std::unique_ptr<CCommsMessage> pcBuildSourceSelectsMessage(uint32_t ulPreset) const;
    std::unique_ptr<CCommsMessage> pcBuildGetModuleInfoMessage(uint32_t ulSlot, uint32_t ulPreset) const;
    std::unique_ptr<CCommsMessage> pcBuildGetChannelLimitsMessage(uint32_t ulChannel, uint32_t ulPreset) const;
    std::unique_ptr<CCommsMessage> pcBuildGetModuleSourcesMessage(uint32_t ulSlot, uint32_t ulPreset) const;
    std::unique_ptr<CCommsMessage> pcBuildGetSourceSelectsMessage(uint32_t ulPreset) const;
    // The unit's record of current channel c; its answer names the channel.
    static std::unique_ptr<CCommsMessage> pcBuildGetChannelDataMessage(uint32_t ulChannel);
    void vReadChannelAgain(uint32_t ulChannel) override { vAddCommsMessage(pcBuildGetChannelDataMessage(ulChannel)); }
    // Channel c of stored preset index p in the blocks' own forms; its answer names both.
    static std::unique_ptr<CCommsMessage> pcBuildGetPresetDataMessage(uint32_t ulPreset, uint32_t ulChannel);
    // The length of that record: 456 bytes for an input, 552 for an output.
    static uint32_t ulChannelRecordBytes(uint32_t ulChannel)
    {
        return ulChannel < WuxProcObjs::NUM_INPUTS ? INPUT_RECORD_BYTES : OUTPUT_RECORD_BYTES;
    }
    // Queues the device name, cut to 49 characters. The caller holds the device mutex.
    void vSendDeviceName() override;
    // Queues the FIR configuration of a settings set: the data blocks of every masked output in mode 1, the
    // file names, then the configuration; the current set also keeps what was sent. Nothing before firmware
    // 1.0.1.70. The caller holds the device mutex.
    void vSetFIRData(uint8_t ucMode, uint8_t ucMask, const std::array<const int32_t*, 8>& apCoefficients,
                     uint32_t ulFlags, const uint16_t (&ausValues)[8], const std::array<std::string, 8>& astrNames,
                     uint32_t ulPreset);
    // Queues an empty FIR configuration for the set; nothing before firmware 1.0.1.70.
    void vClearFIRConfig(uint32_t ulPreset);

    // The filter shown at display position n of channel c of the current settings: an added band, then the
    // high-pass and, on an output, the low-pass; null beyond. The index word its messages carry goes to plIndex.
    CFilterObj* pcGetFilterAtPosition(uint32_t ulChannel, int32_t lPosition, int32_t* plIndex);
    // Resets every added band of the channel, keeping its place, and sends the channel.
    void vResetChannelPEQ(uint32_t ulChannel);
    // Mirrors a recall the unit or a wall panel reports: what the preset's recall flags let through, its memory
    // information, the outputs muted unless the flags keep them live, and the current preset. A preset not
    // stored is ignored.
    void vApplyPresetRecall(uint32_t ulPreset) override;
    // Stores the current settings over preset n (0-99), which keeps its name and recall options, and tells the
    // unit; bands a whole-channel bypass switched off are stored live. The selected preset takes longer to store.
    void vStorePreset(uint32_t ulPreset) override;
    void vStoreSelectedPreset() override;
    // Tells the unit, then the slot is empty under its default name; the current preset goes when it was this.
    void vDeletePreset(uint32_t ulPreset) override;
    bool bIsPresetStored(uint32_t ulPreset) const override
    {
        return ulPreset < NUM_PRESETS && m_abPresetPresent[ulPreset] != 0;
    }
    // The family's defaults named "Current Settings" with every output muted, sent to the unit.
    void vResetSettings() override;
    // 0 clears the modified mark of the current preset; otherwise the first edit after a store or recall sets it
    // and the panels show the name again.
    void vSetPresetModified(uint32_t ulModified) override;
    // The panel's recall of a preset, once the device is let go (vRecallPanelPreset).
    void vRecallPresetFromPanel(uint32_t ulPreset) override;
    // The panel's recall of a stored preset: the unit recalls it, the copy takes what its options let through
    // with the first four routes of each channel, and every output is muted here and on linked devices unless
    // the options keep them live. Main thread, without the device mutex.
    void vRecallPanelPreset(uint32_t ulPreset);
    // The name, the channel names the flags let through and bytes 256-299 of the record.
    static void vCopyMemoryInfo(WuxDeviceMemoryInfo& cDestination, const WuxDeviceMemoryInfo& cSource,
                                uint32_t ulFlags);
    // The source select a device-level source command addresses: groups 1-3 by the command (55-60) and the
    // index, a module slot's three by the object code and the index (65, 66); null otherwise.
    CSourceSelectObj* pcGetDeviceSourceSelect(int32_t lCommand, int32_t lObject, int32_t lIndex);
    // Queues SET_CHANNEL_NAMES: the first 104 bytes of the current names and the routing mode.
    void vSendChannelNames();
    // Hands the levels of the 16 channels and the 64 output matrix gains to the wall panels.
    void vSendGainsReport();
    // Queues FLASH_ID: the unit shows itself. The caller holds the device mutex.
    void vFlashID() override;
    // Queues SET_IP_CONFIG from the reported network settings. The caller holds the device mutex.
    void vSendIpConfig();
    // The lock word is the PIN with the lock mode above it; the family has no locking-options window.
    uint32_t ulGetLockWord() const override;
    uint32_t ulGetRestrictionFlags() const override { return m_cDeviceInfo.ulRestrictionFlags; }
    void vKeepLock(uint32_t ulLockWord, uint32_t ulRestrictionFlags) override;
    void vLockChanged(bool bLocked, uint32_t ulRestrictionFlags) override;

    // The band slot shown at display position n of channel c in set p (0 the current settings); 0 when none.
    uint32_t ulGetEQBandAtPosition(uint32_t ulChannel, int32_t lPosition, uint32_t ulPreset) const;
    // Added EQ bands of an input or output of set p (0 the current settings); 0 beyond them.
    uint32_t ulGetInputEQBandCount(uint32_t ulInput, uint32_t ulPreset = 0) const;
    uint32_t ulGetOutputEQBandCount(uint32_t ulOutput, uint32_t ulPreset = 0) const;
    // Firmware at least 1.0.1.70.
    bool bFirmwareAtLeast100170() const { return m_cDeviceInfo.ulFirmwareVersion > FIRMWARE_FIR - 1; }
    // False while the reported firmware lies in 1 to 1.0.1.20.
    bool bSupportsLockedSettings() const;
    // Module slots whose GUID is not all zero.
    uint32_t ulGetLoadedModuleCount() const;
    bool bIsModuleSlotUsed(uint32_t ulSlot) const;

    // The load progress the open panels are told, in percent.
    static constexpr int32_t CODE_LOAD_PROGRESS = 37;
    // The channel menu a right-button press on a channel strip opens; it opens at the mouse.
    void vShowChannelContextMenu(uint32_t ulChannel, const CXPPoint& cPoint);
    // A copy takes the whole current settings into the core's Wux clipboard under the device mutex; the kind and
    // channel say what a paste takes. A paste takes the Wux clipboard when its kind fits, else a Rav copy of that
    // kind, converted; a channel or device in a link takes nothing and the user is told. Main thread.
    void vPasteSettings(uint32_t ulCommand, uint32_t ulChannel) override;
    // The unit is PIN-locked, its lock mode restricts the panel and restriction bit lBit is set.
    bool bIsRestricted(int32_t lBit) const;
    // The panel in a window of its own is redrawn offline.
    void vGoOffline() override;
    // Each step of a read is pushed to the open panels as its percentage.
    void vLoadProgressStep() override;
    bool bAreChannelsUnlinked(const CModuleChannelSelection&) override { return true; }
    // Output n (0-7) has its FIR on; its limiter runs in two bands.
    bool bIsOutputFIREnabled(uint32_t ulOutput) const;
    bool bIsOutputDBLimiterEnabled(uint32_t ulOutput) const;
    bool bIsNetworkEditEnabled() const { return m_bNetworkEditEnabled; }
    // Tops of the level ranges, in 1/100 dB: the compressor and dynamic-EQ thresholds and graphs of the inputs,
    // the limiter levels of the outputs; each range is 5200 tall.
    static constexpr int32_t lGetMaxInputLevel() { return 2200; }
    static constexpr int32_t lGetMaxOutputLevel() { return 2200; }
    static constexpr int32_t lGetMaxLevel() { return 2200; }
    // Wall-panel targets: "<device name> - <preset name>", or "Invalid Preset" for a preset not stored.
    CXPString strGetPresetDescription(uint32_t ulPreset) override;
    // The stored presets, in ascending order.
    void vGetPresetList(std::vector<CPresetTarget>& vTargets) override;
    // A channel (object 0) or a matrix cross-point from a channel (1); "Invalid Gain" or "Invalid Mute" for
    // another object or a channel the unit does not have.
    CXPString strGetGainDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject) override;
    CXPString strGetMuteDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject) override;
    // The input and output levels, then the cross-points per output. Filter 0 all, 1 the output levels, 2 the
    // cross-points, 3 the input levels.
    void vGetGainList(std::vector<CGainTarget>& vTargets, uint32_t ulFilter) override;
    void vGetMuteList(std::vector<CMuteTarget>& vTargets) override;
    // MAC, sample rate, firmware, the serial number when the unit gives one, and the message errors.
    CXPString strGetDeviceInfoText() const;

    const WuxProcObjs& cGetImage(uint32_t ulPreset) const;
    WuxProcObjs& cGetImage(uint32_t ulPreset);
    const WuxDeviceMemoryInfo& cGetMemoryInfo(uint32_t ulPreset) const;
    const std::array<WuxOutputLimits, 8>& cGetOutputLimits(uint32_t ulPreset) const;
    const WuxSourceSelects& cGetSourceSelects(uint32_t ulPreset) const;
    const CXPImage& cGetLogo() const { return m_cLogo; }
    // The warning icon all Wux devices share, loaded while any exists.
    const CXPImage& cGetWarningIcon() const { return *m_pcWarningIcon; }

    // Set while parameter changes must not mark the current preset modified.
    bool m_bSuspendPresetModified = false;
    // The network settings being edited; never saved.
    WuxDeviceInfo m_cNetworkEditInfo;
    CPresetMemoryInfo<WuxDeviceMemoryInfo, NUM_PRESETS> m_acPresetMemoryInfo;
    std::array<uint8_t, NUM_PRESETS> m_abPresetPresent{};
    std::array<uint8_t, DEVICE_STATUS_BYTES> m_acDeviceStatus{};
    std::array<uint8_t, MAX_CHANNELS> m_abEQBypassAll{};
    std::array<uint32_t, MAX_CHANNELS> m_aulEQBypassMask{};
    // Set while a channel record's matrix gains apply: they leave the routing mode as it is.
    bool m_bRoutingUpdate = false;
    uint32_t m_ulMessageErrorCount = 0;
    bool m_bNetworkEditEnabled = false;
    std::wstring m_strFirmwarePath;
    CCopyOnWrite<std::array<WuxOutputLimits, 8>> m_acOutputLimits;
    CCopyOnWrite<std::array<WuxOutputLimits, 8>> m_acLimitsEditCopy;
    CCopyOnWrite<std::array<ModuleInfo, NUM_MODULE_SLOTS>> m_acStagedModules;
    CCopyOnWrite<std::array<ModuleInfo, NUM_MODULE_SLOTS>> m_acModules;
    WuxSourceSelects m_cSourceSelects;
    std::array<uint8_t, NUM_MODULE_SLOTS> m_abCanExport{};

protected:
    void vReportFirmwareProgress(uint32_t ulValue) override;
    // A recalled snapshot or preset ends "Bypass All EQ" and keeps no bands it bypassed.
    void vEndOldSettings() override;

private:
    // What a stored preset keeps besides its image and memory information.
    struct PresetExtras
    {
        std::array<WuxOutputLimits, 8> acOutputLimits;
        ModuleInfo cModule;
        WuxSourceSelects cSourceSelects;
    };
    // What the device keeps per stored preset besides its memory information. Half a megabyte for the hundred
    // presets of a fresh device, most of which are never touched: a preset's image and extras read as one shared
    // default until the preset takes a write.
    struct CPresetStore
    {
        // Each image reads its locks from the limits of its preset: a preset that owns either owns both.
        CPresetImages<WuxProcObjs, NUM_PRESETS> m_cImages;
        CPresetImages<PresetExtras, NUM_PRESETS> m_cExtras;
    };

    // A record sent with a message whose answer is a bare result, waiting to be read back: the message id, the
    // channel or module slot, the set, and how often it went again.
    struct CReadBack
    {
        uint32_t ulSetID = 0;
        uint32_t ulItem = 0;
        uint32_t ulPreset = 0;
        uint32_t ulResends = 0;

        bool operator==(const CReadBack& cOther) const
        {
            return ulSetID == cOther.ulSetID && ulItem == cOther.ulItem && ulPreset == cOther.ulPreset;
        }
    };
    // SET_CHANNEL_DATA, SET_CHANNEL_LIMITS, SET_MODULE_INFO and SET_MODULE_SOURCES.
    static bool bIsReadBack(uint32_t ulMessageID);
    // The reads of the fetch, whose answers the unit sends only when asked.
    static bool bIsFetchRead(uint32_t ulMessageID);
    // The request whose answer gives the record back, and the record as the device holds it now.
    std::unique_ptr<CCommsMessage> pcReadBackRequest(const CReadBack& cRecord) const;
    std::unique_ptr<CCommsMessage> pcBuildReadBackRecord(const CReadBack& cRecord) const;
    // The read's answer holds the record's bytes.
    bool bUnitHolds(const CReadBack& cRecord, const CCommsRecord& cAnswer) const;
    // A record the unit was seen to hold, in the payload it went with.
    struct CHeldRecord
    {
        CReadBack cRecord;
        std::vector<uint8_t> achPayload;
    };
    // Forgets the held records the message may have changed on the unit.
    void vForgetHeldRecords(const CCommsMessage& cMessage);
    // Forgets every record waiting for its read and every record seen held: a new connection starts knowing none.
    void vForgetUnitRecords();
    // A record whose answer came on a clean connection and was trusted, and when.
    struct CTrustedRecord
    {
        CReadBack cRecord;
        std::chrono::steady_clock::time_point tAnswered;
    };
    // Queues the read of a record answered with a bare result, unless it waits for one already.
    void vReadBack(const CReadBack& cRecord);

    // What a device or channel link of another device copies from this one.
    using LinkCopySource = CLinkCopySource<CWuxDevice, &CWuxDevice::m_abEQBypassAll, &CWuxDevice::m_aulEQBypassMask>;
    // The panel's graphs compute afresh and it redraws: settings were copied or pasted into the current ones.
    void vRedrawAfterCopy();
    // -200 offline or beyond the channels, else the channel's meter in dB.
    float fGetMeterLevel(uint32_t ulChannel);
    MeterBarState cOutputBarState(uint32_t ulOutput);
    // A user edit the lock mode and restriction flags withdraw.
    bool bIsRestricted(const CControlMessage& cMessage, bool bUser);
    // The outputs of the module an output belongs to, in its list order: the first slot listing it, else slot 0.
    std::vector<uint32_t> vecModuleOutputs(uint32_t ulOutput) const;
    // The block of the current settings a channel binding addresses, EQ filters by display position; null for a
    // binding beyond the channels, so that a value the unit reports is tried on a copy of its block first.
    CProcObj* pcGetBlock(const CControlBinding& cQuery) override;
    void vFinishEdit(const CControlMessage& cMessage, std::unique_ptr<CCommsMessage> pcMessage, bool bUser,
                     bool bExempt);
    std::unique_ptr<CCommsMessage> pcSetBlockParameter(const CControlMessage& cMessage, bool bUser);
    std::unique_ptr<CCommsMessage> pcSetMatrixGain(const CControlMessage& cMessage, bool bUser);
    std::unique_ptr<CCommsMessage> pcSetEQParameter(const CControlMessage& cMessage, bool bUser);
    // An EQ edit by display position as the filter there takes it (pcFilter, null beyond the filters): addressed by
    // the filter's index word, its other value word zero.
    CControlMessage cFilterEdit(const CControlMessage& cMessage, CFilterObj*& pcFilter);
    // A matrix gain or source select of an output goes to every output of its module, each queued on its own.
    void vSetAcrossModule(const CControlMessage& cMessage, bool bUser);
    // A source beyond the eight of a type falls back to 0.
    static void vResetSourceBeyondType(CSourceSelectObj& cSelect);
    // The panel's channel selector of the source row offers the channels of the type.
    void vRefillSourceChannels(int32_t lChannel, int32_t lSource, int32_t lType);
    // The panel's module selector and the selected module's outputs.
    void vFillPanelModuleLists(CWuxControlPanel& cPanel) const;
    // The limiter's automatic release follows its frequency, its second band and the output's high-pass.
    void vCoupleLimiter(const CControlMessage& cMessage, bool bUser);
    void vRunChannelCommand(const CControlMessage& cMessage);
    void vRunCommand(const CControlMessage& cMessage, bool bUser);
    void vAddBand(uint32_t ulChannel, const CControlMessage& cMessage, bool bUser);
    void vRemoveSelectedBand(int32_t lChannel, const CControlMessage& cMessage, bool bUser, CWuxControlPanel& cPanel);
    void vStepSelectedBand(int32_t lChannel, bool bNext, CWuxControlPanel& cPanel);
    void vQueueUserMessage(std::unique_ptr<CCommsMessage> pcMessage, bool bUser);
    // Runs the work with the panel on the main thread, holding the device: at once there, else posted.
    void vRunWithPanel(std::function<void(CWuxDevice&, CWuxControlPanel&)> fnWork);
    // The display position a record's filter number names: a band by its position, then the high-pass and
    // low-pass; -1 for a band not added or a number beyond.
    int32_t lDisplayPositionOfFilter(uint32_t ulChannel, int32_t lFilter) const;
    void vApplyFilter(int32_t lChannel, int32_t lFilter, const WuxFilterFields& cFields, bool bBand, bool bLock);
    // A channel's gain as one block the unit reported: its level and flags, the flags' other bits held off.
    void vApplyGainFields(int32_t lChannel, int32_t lLevel, int32_t lFlags);
    void vApplyFilterBlock(int32_t lChannel, bool bInput, const uint8_t* pchPayload, uint32_t ulLength);
    void vApplyFullInputRecord(int32_t lChannel, const uint8_t* pchPayload);
    void vApplyFullOutputRecord(int32_t lChannel, const uint8_t* pchPayload);
    // The unit's record of a channel's current settings; one load step whatever it holds.
    void vHandleChannelRecord(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vApplyInputDynamics(int32_t lChannel, const uint8_t* pchPayload);
    void vApplyLimiterRecord(int32_t lChannel, const uint8_t* pchLimiter);
    // A wall panel's action: what it changed on this unit, mirrored into the copy.
    void vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    // The unit asks for a channel of the current settings.
    void vHandleChannelDataRequest(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // A module slot's texts, system-view icon, gain and delay; gain and delay only of a used slot.
    void vSetModuleParameter(const CControlMessage& cMessage, bool bUser, bool bExempt);
    void vSetModuleText(const CControlMessage& cMessage, ModuleInfo& cLive, ModuleInfo& cStaged);
    // The slot's display flag, and its module's block on the system view with it.
    void vShowModuleBlock(uint32_t ulSlot, bool bShow);
    // The module gain or delay changed, and its record for the unit: the slot's GUID and the block's values.
    std::unique_ptr<CCommsMessage> pcSetModuleGainParameter(const CControlMessage& cMessage, ModuleInfo& cModule,
                                                            bool bUser);
    std::unique_ptr<CCommsMessage> pcSetModuleDelayParameter(const CControlMessage& cMessage, ModuleInfo& cModule);
    // The limits being edited of the panel's selected output; null while an input is selected.
    WuxOutputLimits* pcSelectedOutputLimits();
    // Objects 100-104: a range or a read-only or lock bit of the selected output's limits being edited.
    void vSetLimitsParameter(const CControlMessage& cMessage);
    CControlMessage cGetLimitsParameter(const CControlMessage& cQuery);
    CControlMessage cGetModuleParameter(const CControlMessage& cQuery);
    // The module editor's commands: sending a slot, channel or sources, the editor page, the lock presets of
    // the selected output and cancelling the edit; false for another code.
    bool bRunModuleCommand(const CControlMessage& cMessage, bool bUser);
    // Unloads the modules holding the outputs: their outputs back to defaults, their slots emptied.
    void vUnloadModulesAt(const std::vector<uint32_t>& vecOutputs);
    void vApplyModule(const ModuleInfo& cInfo, const std::vector<WuxOutputLimits>& vecLimits,
                      const std::vector<WuxOutputProcObjs>& vecOutputs, const CModuleChannelSelection& alSelection,
                      bool bCanExport, bool bResetSources);
    // A module opened with its password lifts the locks its limits hold on the parameters.
    static void vOpenModuleLocks(WuxOutputLimits& cLimits);
    // Each output no module holds gets the default module, in its own slot when free, else in a free one.
    void vGiveFreeOutputsDefaultModules();
    void vShowPanelAgain();
    // The module editor page on the channel, its first band selected when it has any.
    void vShowModuleEditor(CWuxControlPanel& cPanel, uint32_t ulChannel);
    // Page, selection and view commands, then the device-level source selects; false for another code.
    bool bRunNavigationCommand(const CControlMessage& cMessage);
    bool bRunSourceCommand(const CControlMessage& cMessage, bool bUser);
    // At most 63 characters as preset p's name, then the name goes to the unit.
    void vRenamePreset(uint32_t ulPreset, const std::string& strName);
    // Recall option box k (0-4) of a stored preset; the preset's flags, changed or not, which the shared command
    // sends to the unit.
    uint32_t ulSetPresetRecallFlag(uint32_t ulPreset, uint32_t ulOption, bool bTicked);
    // The open panels show the current preset's name again.
    void vShowCurrentPresetName();
    // Preset p's channels as its flags let them through, with the first ulRoutes routes and its record; it becomes
    // the current preset.
    void vCopyPresetChannels(uint32_t ulPreset, uint32_t ulFlags, uint32_t ulRoutes);
    void vStoreInto(uint32_t ulPreset, uint32_t ulTimeout);
    // The PIN lock restricts the item: the unit is locked with the restricting mode and the item's bit is set.
    bool bIsRestrictedItem(bool bInput, int32_t lObject, int32_t lParameter);
    bool bIsChannelItemEnabled(const CControlMessage& cQuery);
    // The block whose lock state a channel or module item takes; null when none does.
    const CProcObj* pcGetLockingBlock(const CControlMessage& cQuery);
    bool bIsItemHeld(const CControlMessage& cQuery, bool bReadOnly);
    ELockedPresetRead eReadLockedPresetFile(const std::wstring& strPath, CXPString& strPassword,
                                            WuxDeviceMemoryInfo& cInfo, WuxProcObjs& cImage);
    // A record and an image, each whole and of a version this program reads.
    static bool bReadSettings(CXPArchive& cArchive, WuxDeviceMemoryInfo& cInfo, WuxProcObjs& cImage);
    static bool bReadRavSettings(CXPArchive& cArchive, RavDeviceMemoryInfo& cInfo, RavProcObjs& cImage);
    // The defaults a file is read over, named "Name".
    std::unique_ptr<WuxProcObjs> pcScratchSettings(WuxDeviceMemoryInfo& cInfo) const;
    static void vConvertRavSettings(const RavDeviceMemoryInfo& cRavInfo, const RavProcObjs& cRavImage,
                                    WuxDeviceMemoryInfo& cInfo, WuxProcObjs& cImage);
    // The module slots and their export copies back to the default modules. The caller holds the device mutex.
    void vSetDefaultModules();
    // The settings become the current ones and go to the unit whole; no preset is current.
    void vTakeSettings(const WuxDeviceMemoryInfo& cInfo, const WuxProcObjs& cImage);
    // The channels, limits, modules and FIR configuration of preset n (1-100). The caller holds the mutex.
    void vQueuePresetSet(uint32_t ulPreset);
    // A library's flags become the device's; when it holds a stored preset, each of the first n presets is
    // taken and sent, or deleted on the unit when not stored, and the upload's progress is counted. False when
    // it holds none.
    bool bTakeLibrary(const std::array<uint8_t, NUM_PRESETS>& abPresent, uint32_t ulPresets,
                      const std::function<void(uint32_t)>& fnTakePreset);
    // The items of a library upload the unit answers: 16 channel records per stored preset counted, the FIR names
    // and blocks of every preset sent with a FIR configuration. The caller holds the mutex.
    void vBeginLibraryUpload();
    void vCountLibraryUpload(uint32_t ulPreset, bool bCounted);
    // One answered item of a library upload moves its progress.
    void vLibraryUploadStep(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // Output-channel files: a copy of output c's blocks; the blocks of a file to output c, held within its limits
    // (the files are not checked), sent to the unit.
    std::unique_ptr<WuxOutputProcObjs> pcCopyOutput(uint32_t ulChannel);
    void vGiveOutput(uint32_t ulChannel, const WuxOutputProcObjs& cOutput);
    // The AES inputs and the network settings; false for another code.
    bool bRunSystemCommand(const CControlMessage& cMessage);
    // Network editing: enabling starts a copy of the reported settings, the DHCP box, address and prefix change
    // the copy.
    void vEditNetwork(int32_t lCommand, int32_t lValue);
    // Takes the edited settings as the unit's and sends them; a static address another unit holds is refused.
    void vApplyNetworkEdit();
    // The panel laid out again at its size, its page shown again.
    // The unit's version is the newest held image's once a load completed; the System page shows it.
    void vAdoptHeldFirmwareVersion();
    // A fetch adds the answers it awaits to the running total; each counts one step as it arrives.
    void vExpectReplies(uint32_t ulCount);
    // A request of the fetch whose answer repeats its words, exempt from the repeat rule.
    static std::unique_ptr<CCommsMessage> pcSectionRequest(uint32_t ulMessageID, std::initializer_list<uint32_t> cWords,
                                                           uint32_t ulTimeout, uint32_t ulLeastReply);
    void vQueueFIRRequests(uint32_t ulPreset, uint32_t ulTimeout);
    void vHandlePresetDirectory(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandlePresetInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandlePresetData(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // A channel section in the blocks' own forms; false when it is cut short.
    static bool bReadInputSection(WuxInputProcObjs& cInput, const uint8_t* pchData, uint32_t ulLeft);
    static bool bReadOutputSection(WuxOutputProcObjs& cOutput, const uint8_t* pchData, uint32_t ulLeft);
    void vHandleFIRBlock(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandleFIRNames(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vRefreshCurrentPresetName();
    // STORE_PRESET, DELETE_PRESET and SET_PRESET_NAME as the unit confirms them.
    void vHandlePresetConfirmation(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandleModuleInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandleChannelLimits(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandleModuleSources(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandleSourceSelects(uint32_t ulPayloadLength, const uint8_t* pchPayload);

    CCommandOptions cGetCommandOptions() override;
    // The module slot the editor has selected; a new editor's while none is built.
    uint32_t ulSelectedModule() const;
    // The panel's graphs compute afresh, it shows its page again and redraws.
    void vRefreshPanel() override;
    // A new editor takes the module lists.
    void vReflectOnNewPanel(CWuxControlPanel& cPanel) override;
    // Redraws the system page when the panel shows it.
    void vRefreshSystemPage() override;
    // Which sources a queueing of the current settings carries: none; the modules' failover sources, which every
    // whole image holds; those and the device's output source selects, as a send and a reset carry them.
    enum class ESources
    {
        NONE,
        MODULES,
        ALL
    };
    // The current settings, limits and modules as set 0, then its FIR configuration; the source selects after the
    // memory information and the modules' sources after the modules, as eSources asks.
    void vQueueCurrentSettings(ESources eSources = ESources::NONE);
    // The FIR configuration of a set, or an empty one when its mode is 0.
    void vQueueFIRConfig(uint32_t ulPreset);
    void vQueueRequest(int32_t lChannel, uint32_t ulBlock, uint32_t ulMessageID, uint32_t ulPayloadWord,
                       bool bExempt = false);
    void vQueueSettingsRead() override;
    void vQueueDeviceMessage(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload, uint32_t ulTimeout,
                             bool bExempt);
    void vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    void vHandleMeters(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;

    // The device-level values the families answer alike, by the Wux's codes; its own: the source selects, the
    // input page's views, what the editor selects and the band commands.
    CDeviceValueOptions cGetDeviceValueOptions() override;
    CControlMessage cGetDeviceValue(const CControlMessage& cQuery) override;
    CXPString strDescribePoint(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject, bool bMute);
    // The pastes of the channel menu; the clipboards are read on the main thread.
    void vPasteInput(uint32_t ulCommand, uint32_t ulInput);
    void vPasteOutput(uint32_t ulCommand, uint32_t ulChannel);
    void vPasteDevice();
    // The record fields a pasted or linked device takes: the sample rate, routing mode and module order stay.
    static void vTakeDeviceMemoryInfo(WuxDeviceMemoryInfo& cTo, const WuxDeviceMemoryInfo& cFrom);

    std::unique_ptr<CPresetStore> m_pcPresets;
    // Records answered and not yet read back.
    std::vector<CReadBack> m_cReadBacks;
    // Records read back as sent: sending the same bytes again cannot leave the unit holding others, so whatever
    // becomes of that send, they need no read.
    std::vector<CHeldRecord> m_cHeldRecords;
    // Records trusted within the last stray horizon: a stray seen after them may have stood in for their answer.
    std::vector<CTrustedRecord> m_cTrustedRecords;
    // Brand logo of the rack tile.
    CXPImage m_cLogo;
    std::shared_ptr<const CXPImage> m_pcWarningIcon;
};

extern template class CDSPFamilyDevice<CWuxDevice, CWuxControlPanel, WuxDeviceInfo, WuxSettings>;
