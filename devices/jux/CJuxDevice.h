#pragma once

#include "devices/CDSPFamilyDevice.h"
#include "devices/CRoutingWizardTarget.h"
#include "devices/ChannelMenuTags.h"
#include "devices/JuxProcObjs.h"
#include "devices/LockedPresetLoad.h"
#include "devices/PresetMemoryInfo.h"
#include "devices/SettingsCopy.h"
#include "devices/jux/JuxDeviceInfo.h"
#include "devices/jux/JuxDeviceMemoryInfo.h"
#include "devices/wallpanels/CRemoteFile.h"
#include "drawing/CXPImage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class MokProcObjs;

class CJuxControlPanel;
using JuxSettings = CFamilySettings<JuxProcObjs, JuxDeviceMemoryInfo, vSerialiseJuxDeviceMemoryInfo>;

// A Jux processor: up to 8 analogue inputs and 8 outputs with a local matrix, 8 network inputs with their own
// matrix into the outputs, and 8 network outputs. Inputs are channels 0-7 and outputs channels 8-15 on every
// model. It holds the application's whole copy of one unit: the device information, the current settings image
// with its memory information, and 100 presets.
class CJuxDevice : public CDSPFamilyDevice<CJuxDevice, CJuxControlPanel, JuxDeviceInfo, JuxSettings>,
                   public CRoutingWizardTarget,
                   public ChannelMenuTags
{
public:
    static constexpr uint32_t NUM_PRESETS = 100;
    static constexpr uint32_t NUM_NETWORK_NAMES = 16;
    static constexpr uint32_t DEVICE_STATUS_BYTES = 76;

    // Settings sections of one settings set as the unit takes them, and the memory information.
    static constexpr uint32_t NUM_SECTIONS = 7;
    static constexpr uint32_t SECTION_INPUTS_5_TO_8 = 1;
    static constexpr uint32_t SECTION_DELAYS = 2;
    static constexpr uint32_t SECTION_OUTPUTS_1_TO_4 = 5;
    static constexpr uint32_t SECTION_OUTPUTS_5_TO_8 = 6;
    static constexpr uint32_t SECTION_MEMORY_INFO = 125;
    static constexpr std::array<uint32_t, NUM_SECTIONS> JUX_SECTIONS = {0, 1, 2, 3, 4, 5, 6};
    static constexpr uint32_t SECTION_TIMEOUT_MS = 100;
    static constexpr uint32_t RECALL_PANEL_TIMEOUT_MS = 200;
    // Firmware from which the unit answers the mode-byte, network-name and remote-file requests.
    static constexpr uint32_t FIRMWARE_MODE_BYTES = 200075;
    static constexpr uint32_t FIRMWARE_NETWORK_NAMES = 200108;
    static constexpr uint32_t FIRMWARE_REMOTE_FILE = 200148;
    // The names of the network outputs, asked for and answered as GET_NETWORK_CHANNEL_NAMES.
    static constexpr uint32_t GET_NETWORK_OUTPUT_NAMES = 154;
    // What the user is told when a remote-file store ends because the unit stopped answering its steps.
    static constexpr const char* REMOTE_FILE_STORE_STOPPED = "Remote file store failed, the device stopped answering";

    // Object codes of channel parameters beyond those every family shares (see CDSPFamilyDevice).
    static constexpr int32_t OBJECT_LOCAL_MATRIX = 1;
    static constexpr int32_t OBJECT_OUTPUT_METER = 8;
    // The band meters of the inputs; on the outputs the filters.
    static constexpr int32_t OBJECT_INPUT_METER = 10;
    static constexpr int32_t OBJECT_NETWORK_MATRIX = 12;
    static constexpr int32_t OBJECT_OUTPUT_GAIN2 = 13;
    // Channel commands (object -1), also device-level codes.
    static constexpr int32_t COMMAND_BYPASS_ALL_EQ = 34;
    static constexpr int32_t COMMAND_RESET_PEQ = 35;
    // Filter indexes beyond the EQ bands.
    static constexpr int32_t INPUT_HIGH_PASS = 8;
    static constexpr int32_t OUTPUT_HIGH_PASS = 16;
    static constexpr int32_t OUTPUT_LOW_PASS = 17;
    // Device-level parameter codes (channel -1), 0 to 49; codes 0 to 8, 37 and 39 show pages.
    static constexpr int32_t CODE_PAGE_EQ = 2;
    static constexpr int32_t CODE_LAST_PAGE = 8;
    static constexpr int32_t CODE_PAGE_DEQ = 3;
    static constexpr int32_t CODE_CHANNEL_SELECT = 9;
    static constexpr int32_t CODE_DEVICE_NAME = 10;
    static constexpr int32_t CODE_FIRMWARE = 11;
    static constexpr int32_t CODE_FLASH_ID = 12;
    static constexpr int32_t CODE_STORE_PRESET = 13;
    static constexpr int32_t CODE_RECALL_PRESET = 14;
    static constexpr int32_t CODE_DELETE_PRESET = 15;
    static constexpr int32_t CODE_RENAME_PRESET = 16;
    static constexpr int32_t CODE_PRESET_NAME = 17;
    static constexpr int32_t CODE_PRESET_LIST = 18;
    static constexpr int32_t CODE_RECALL_OPTION = 19;
    static constexpr int32_t CODE_CHANNEL_NAME = 21;
    static constexpr int32_t CODE_ROUTING_WIZARD = 22;
    static constexpr int32_t CODE_EMPTY_TEXT = 23;
    static constexpr int32_t CODE_OPEN_PRESET_FILE = 24;
    static constexpr int32_t CODE_SAVE_PRESET_FILE = 25;
    static constexpr int32_t CODE_RESET_SETTINGS = 26;
    static constexpr int32_t CODE_SAVE_LIBRARY_FILE = 28;
    static constexpr int32_t CODE_OPEN_LIBRARY_FILE = 29;
    static constexpr int32_t CODE_LINKED_NAMES = 30;
    // Set, the linked-names code starts the firmware upgrade as code 11 does.
    static constexpr int32_t CODE_FIRMWARE_AGAIN = CODE_LINKED_NAMES;
    static constexpr int32_t CODE_CURRENT_PRESET_NAME = 31;
    static constexpr int32_t CODE_LOCK = 32;
    static constexpr int32_t CODE_SHOW_GLOBAL_EQ = 33;
    static constexpr int32_t CODE_CONTACT_FUNCTION = 36;
    static constexpr int32_t CODE_PAGE_MIXER = 37;
    static constexpr int32_t CODE_DANTE_FAILOVER = 38;
    static constexpr int32_t CODE_PAGE_NETWORK_OUT = 39;
    static constexpr int32_t CODE_NETWORK_OUT_CHANNEL = 40;
    static constexpr int32_t CODE_NETWORK_OUT_SOURCE = 41;
    static constexpr int32_t CODE_CONTACT_PRESET = 42;
    static constexpr int32_t CODE_MODULE_LIBRARY = 43;
    static constexpr int32_t CODE_LIBRARY_ENTRY = 44;
    static constexpr int32_t CODE_NETWORK_EDIT = 45;
    static constexpr int32_t CODE_IP_AUTOMATIC = 46;
    static constexpr int32_t CODE_IP_ADDRESS = 47;
    static constexpr int32_t CODE_IP_PREFIX = 48;
    static constexpr int32_t CODE_APPLY_NETWORK = 49;
    // The preset-list index that reads and sets the selection.
    static constexpr uint32_t PRESET_LIST_SELECTION = 100;

    // The type code gives the model; name and MAC as given. The device builds its default settings, presets and
    // control panel.
    CJuxDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
               const MACAddress& cMACAddress);

    // The document form: the device header, then version 1, the device information, the current image and
    // memory information, and each stored preset with its index. Loading accepts only version 1; an entry with a
    // preset index beyond the hundred is read and dropped.
    void vSerialise(CXPArchive& cArchive) override;
    // Four or eight inputs, eight outputs, and eight network inputs and outputs but on model 508.
    static CModelChannels cModelChannelsOf(uint32_t ulDeviceType);
    // The unit's row of a rack: background, logo, name, model and status lamp.
    void vDrawRackRow(CGraphicsContext& cContext, const CXPRect& cRect) override;
    CXPRect vDrawSysMonMeters(CGraphicsContext& cContext, const CXPRect& cRect) override;
    // The channel's level in dB while online; valid above -1 dB.
    bool bGetChannelMeterLevel(uint32_t ulChannel, float& fLevel) override;
    // Sends the image when its path names the family ("Pelmo") and it opens; otherwise tells the user why not.
    bool vStartFirmwareUpgrade(const std::wstring& strPath) override;
    // The firmware window with the newest Jux image; the version changes only when the unit took the image.
    void vRunFirmwareUpgrade() override;
    // An upload or a remote-file store in progress ends and the user is told.
    void vConnectionLost() override;
    // A remote-file store whose step the unit only acknowledged ends and the user is told.
    void vRequestGivenUp(const CCommsMessage& cMessage) override;
    // A remote-file store started while the unit was away ends, and the user is told: the new connection's queue
    // starts empty. Then the family's read or send.
    void vSyncSettingsOnConnect(uint32_t ulGoOnlineMode) override;
    // A newer Jux image is in the firmware folder; never for a unit that reports no version.
    bool bIsFirmwareUpdateAvailable() override;
    uint32_t ulGetDeviceFamily() override { return 5; }
    // The answers to the preset information, preset data, current-settings and section-write requests, and to
    // the steps of a remote-file store.
    bool bIsAnswerOnly(const CCommsRecord& cRecord) override;
    // A whole input or output channel (block -1, GET_DEVICE_INFO), or one gain, delay, filter or limiter block,
    // applied through the dispatcher. True only for a whole channel; a record short of its layout is dropped.
    bool bTakeChannelRecord(const CCommsMessage& cMessage) override;
    // Ends the connection; the fire-alarm mute the unit reported no longer holds, a remote-file store in progress
    // ends, and the panel redraws.
    void vGoOffline() override;
    // Applies one edit of a channel block or one device-level setting or command. A user's channel edit is
    // refused while the lock restrictions forbid it, spreads to the linked channels and is sent when the core is
    // online; device-level messages are queued in any case. Indexes outside the settings image change nothing.
    void vSetParameter(const CControlMessage& cMessage, bool bUser, bool bFinal) override;
    CControlMessage cGetParameter(const CControlMessage& cQuery) override;
    bool bIsParameterEnabled(const CControlMessage& cQuery) override;
    // The routing wizard on this device; local-matrix edits keep the routing mode while it runs.
    void vRunRoutingWizard() override;
    // The wizard offers the model's inputs and outputs, every mode, and the 48 dB crossover types at 48 kHz.
    RoutingWizardState cReadRoutingWizardState() override;
    // Mutes the outputs at once, then sets the crossover of the first outputs, the local matrix of the mode, the
    // mode and the links; each link group takes its first channel's processing, and everything goes to the unit.
    void vApplyRoutingWizardSettings(uint32_t ulRoutingMode, const LinkBytes& aucLinks, const XoverInfo& cXover,
                                     bool bApplyXover, bool bResetToDefault) override;
    // Names the sixteen channels after the routing mode (none for a mode above 7) and sends the names.
    void vAutoRenameChannels() override;
    // The last preset recalled or stored, from 0; NO_PRESET when none.
    uint32_t ulGetCurrentPreset() override;
    // Sets (non-zero) or clears the changed-since mark of the current preset. Setting it needs a current preset
    // and no settings being applied from the unit; the open panels then show the preset name again.
    void vSetPresetModified(uint32_t ulModified) override;
    // Puts the unlocked EQ bands of the channel and of the channels linked with it back to their defaults and
    // queues the sections that hold them.
    virtual void vResetChannelPEQ(uint32_t ulChannel);
    // 1 for channel requests, which follow the device's links; for device-level codes 2 (kept on this device)
    // or 10 (refused on linked devices).
    uint32_t ulGetLinkFlags(const CControlMessage& cMessage) override;
    // Queues RECALL_PRESET for a stored preset (0-99) and takes it as the current settings.
    void vRecallPreset(uint32_t ulPreset) override;
    // Takes stored preset n (from 0) as the current settings as far as its recall flags allow, without a message;
    // nothing for a preset that is not stored.
    void vApplyPresetRecall(uint32_t ulPreset) override;
    // Stores the current settings as the preset, keeping its name and, when stored before, its recall options.
    void vStorePreset(uint32_t ulPreset) override;
    // Deletes the preset (the panel's selected one) on the unit; the copy keeps its settings under its default
    // name.
    void vDeletePreset(uint32_t ulPreset) override;
    bool bIsPresetStored(uint32_t ulPreset) const override
    {
        return ulPreset < NUM_PRESETS && m_bPresetPresent[ulPreset] != 0;
    }
    // Default settings with every output muted, sent to the unit; no preset is current then.
    void vResetSettings() override;

    // Module outputs (0-7, -1 none) of which no two are linked with each other.
    bool bAreChannelsUnlinked(const CModuleChannelSelection& alSelection) override;
    // Refuses linked outputs with a message; otherwise asks before the outputs and those linked with them are
    // overwritten. True on OK.
    bool bConfirmModuleLoad(const CModuleChannelSelection& alSelection) override;
    // Loads the module's channels into the selected outputs with their locks and names, and into the outputs
    // linked with them. Module data that does not read whole loads nothing.
    void vLoadModule(const uint8_t* pchData, uint32_t ulSize, const CModuleChannelSelection& alSelection,
                     bool bCanExport) override;
    // A module library entry's data (Base64): the channel-assignment window on it.
    void vAssignLibraryModule(const CXPString& strEntry) override;
    // A link's first member's settings into this device or one channel, category by category unless the link
    // flags leave a category out. Another family's device copies nothing.
    void vCopyDeviceSettings(CDevice* pcOther, uint32_t ulLinkFlags) override;
    void vCopyChannelSettings(CDevice* pcOther, uint32_t ulFrom, uint32_t ulTo, uint32_t ulLinkFlags) override;
    // Copies a channel's blocks and level meter to another channel of the same kind; no lock, nothing sent.
    void vCopyChannel(uint32_t ulFrom, uint32_t ulTo);
    // The channel's copy and paste menu with the entries the lock restrictions and the clipboard allow.
    void vShowChannelContextMenu(uint32_t ulChannel, const CXPPoint& cPoint);
    // A channel menu command (MENU_...) on the channel and the channels linked with it.
    void vPasteSettings(uint32_t ulTag, uint32_t ulChannel) override;
    // Every writer below replaces the file whole or not at all, and answers false when it could not (the old file
    // is then kept).
    // The library file ("pelmolib"): the hundred presets with their stored flags. A load that takes the presets
    // sends each stored one and deletes the others on the unit, and answers true; a cut or damaged file, one of
    // another version or one without a stored preset changes nothing and answers false.
    bool vSaveLibraryFile(const std::wstring& strPath);
    bool vLoadLibraryFile(const std::wstring& strPath);
    // The preset file ("pelmopre"): the current settings; a load that reads whole becomes the current settings.
    bool vSavePresetFile(const std::wstring& strPath);
    void vLoadPresetFile(const std::wstring& strPath);
    // The locked-preset file ("pelmolpre") of the copies the locked-preset window marked, with the password.
    bool vSaveLockedPresetFile(const std::wstring& strPath, JuxProcObjs& cImage, JuxDeviceMemoryInfo& cInfo,
                               const CXPString& strPassword);
    // Loads a locked preset with its locks.
    void vLoadLockedPresetFile(const std::wstring& strPath);
    // Asks for the file's password and loads the preset without locks; true when it loaded.
    bool bLoadLockedPresetWithPassword(const std::wstring& strPath);
    // The output-channel file ("pelmoopc") of an output channel (8-15); a load goes into the channel and the
    // outputs linked with it. A file of another version changes nothing.
    bool vSaveOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath);
    void vLoadOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath);
    // Mok library and preset files ("moklib", "mokpre") converted into this family's settings: the Mok inputs are
    // inputs 1 to 4, the Mok outputs the outputs, and what a Mok unit lacks keeps the defaults. The library import
    // answers as the library load does; an imported preset becomes the current settings with inputs 5 to 8 feeding
    // nothing.
    bool vImportMokLibraryFile(const std::wstring& strPath);
    void vImportMokPresetFile(const std::wstring& strPath);
    // A Mok output-channel file ("mokopc") into the channel and the outputs linked with it; their second gains go
    // to their defaults. The file's FIR coefficients are not taken, and the user is told when it names them.
    void vImportMokOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath);
    // Whether the lock restrictions forbid what restriction bit lBit guards (-1: nothing): the unit is locked
    // with a PIN and its lock mode restricts the panel.
    bool bIsRestricted(int32_t lBit) const;
    // Both the input and the output EQ views are restricted: the EQ tab goes.
    bool bIsEQViewRestricted() const;

    // Wall-panel targets: "<device name> - <preset name>", or "Invalid Preset" for a preset not stored.
    CXPString strGetPresetDescription(uint32_t ulPreset) override;
    // The stored presets, in ascending order.
    void vGetPresetList(std::vector<CPresetTarget>& vTargets) override;
    // A channel (object 0), a local cross-point from an input (1) or a network cross-point (12); "Invalid Gain"
    // or "Invalid Mute" for another object or a channel or source the unit does not have.
    CXPString strGetGainDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject) override;
    CXPString strGetMuteDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject) override;
    // Input levels, output levels, local cross-points per output, network cross-points per network output.
    // Selection 0 all, 1 the output levels, 2 the cross-points, 3 the input levels.
    void vGetGainList(std::vector<CGainTarget>& vTargets, uint32_t ulSelection) override;
    // The points of the whole gain list, as mutes.
    void vGetMuteList(std::vector<CMuteTarget>& vTargets) override;
    // Takes a copy of the file, prepared for this unit, and asks the unit to start the store; its replies send
    // the blocks and the header (the progress record counts the blocks).
    void vStartRemoteFileStore(CRemoteFile& cFile, CRemoteFileLoadSaveInfo& cProgress) override;
    // Empties the copy at once and sends the unit the empty header.
    void vDeleteRemoteFile() override;
    bool bHasRemoteFile() override;
    CRemoteFile* pcGetRemoteFile() override { return &m_cRemoteFile; }
    // Serial number (an empty line when the unit gives none), MAC, sample rate, firmware and message errors.
    CXPString strGetDeviceInfoText() const;
    // The lettered models 511-514 are not; their controls may be hidden by the lock restrictions.
    bool bIsEditableModel() const;

    // Brings an image and its memory information to the defaults and names the settings.
    void vSetDefaultSettings(JuxProcObjs& cProcObjs, JuxDeviceMemoryInfo& cMemoryInfo,
                             const std::string& strName) const;
    void vSetDefaultImage(JuxProcObjs& cProcObjs) const;
    void vSetDefaultMemoryInfo(JuxDeviceMemoryInfo& cMemoryInfo, const std::string& strName) const;
    void vSetDefaultNetworkChannelNames();
    // One settings section (0 to 6) or the memory information (125) of the current settings (preset number 0)
    // or a preset (1 to 100); null for anything else.
    std::unique_ptr<CCommsMessage> pcBuildPresetDataMessage(uint32_t ulPreset, uint32_t ulSection) const;
    // Queues the device name; at most 49 characters arrive.
    using CDSPDevice::vSendDeviceName;
    // The preset-file panel also offers locked presets.
    bool bSupportsLockedPresetFiles() const { return true; }
    // The image of a preset number: 0 the current settings, 1 to 100 the presets.
    const JuxProcObjs& cGetImage(uint32_t ulPreset) const;
    const JuxDeviceMemoryInfo& cGetMemoryInfo(uint32_t ulPreset) const;
    const CXPImage& cGetLogo() const { return m_cLogo; }
    static uint32_t ulGetInputBandFrequency(uint32_t ulBand);
    static uint32_t ulGetOutputBandFrequency(uint32_t ulBand);
    // Both inputs with bit b of a's link mask, or both outputs with bit b - 8, or the channel itself; an input and
    // an output never.
    bool bIsChannelLinked(uint32_t ulChannel, uint32_t ulOther) const;
    // Input bands 0-7 and 8 the high-pass; output bands 0-15, 16 the high-pass and 17 the low-pass; else null.
    CFilterObj* pcGetFilterObj(uint32_t ulChannel, uint32_t ulBand);
    CDEQObj* pcGetDEQBand(uint32_t ulChannel, uint32_t ulBand);
    bool bIsNetworkEditEnabled() const { return m_bNetworkEditEnabled; }
    void vSetPresetRecallOption(uint32_t ulPreset, uint32_t ulOption, bool bOn);
    // Level ranges of the panel's graphs and fields, in 1/100 dB.
    static int32_t lGetMaxInputLevel() { return 2200; }
    static int32_t lGetMaxOutputLevel() { return 2200; }
    int32_t lGetMaxLevel(uint32_t ulChannel) const;
    // SET_CHANNEL_NAMES with the routing mode, then SET_LINKS.
    void vSendChannelNamesAndLinks();
    // The edited network settings to the unit; a static address another device holds is refused with a word to the
    // user. Main thread, without the device mutex.
    void vApplyNetworkSettings();
    void vSendFlashID();
    // The channel gains and both matrices, for the wall panels of the document.
    void vReportGainsToWallPanels();

    // Set while settings the unit reported are applied: those changes leave the preset's mark alone.
    bool m_bUpdatingFromDevice = false;
    CPresetMemoryInfo<JuxDeviceMemoryInfo, NUM_PRESETS> m_cPresetMemoryInfo;
    std::array<uint8_t, NUM_PRESETS> m_bPresetPresent{};
    CPresetImages<JuxProcObjs, NUM_PRESETS> m_cPresetImages;
    std::array<uint8_t, DEVICE_STATUS_BYTES> m_cDeviceStatus{};
    std::array<std::string, NUM_NETWORK_NAMES> m_strNetworkInputNames;
    std::array<std::string, NUM_NETWORK_NAMES> m_strNetworkOutputNames;
    // Per channel: "Bypass All EQ" is on, and the bands it bypassed (bit b = band b).
    std::array<uint8_t, MAX_CHANNELS> m_bEQBypassAll{};
    std::array<uint32_t, MAX_CHANNELS> m_ulEQBypassSaved{};
    bool m_bNetworkEditEnabled = false;
    JuxDeviceInfo m_cNetworkEdit{};
    uint32_t m_ulSystemStatus = 0;
    // The remote file being stored on the unit or last read from it, and the blocks of a read so far.
    CRemoteFile m_cRemoteFile;
    std::vector<uint8_t> m_achRemoteFileData;
    // From the start of a store to its end: the connect read's late replies must not replace the file being sent.
    bool m_bStoringRemoteFile = false;

    // The memory information a device copy takes: all but the sample rate and the routing mode.
    static void vTakeMemoryInfo(JuxDeviceMemoryInfo& cTarget, const JuxDeviceMemoryInfo& cSource);

private:
    // What a device or channel link of another device copies from this one.
    using LinkCopySource = CLinkCopySource<CJuxDevice, &CJuxDevice::m_bEQBypassAll, &CJuxDevice::m_ulEQBypassSaved>;
    // Whether a user's channel edit is refused: its block's edit or view bit applies, or it edits the network
    // matrix of a model without one.
    bool bIsRefused(const CControlMessage& cMessage, bool bUser) const;
    // The restriction bit that guards editing a channel block; the view bit follows it but for the polarity.
    // -1 for a block without one.
    static int32_t lGetEditRestriction(int32_t lObject, int32_t lParameter, bool bInput);
    // The block of the current image that a channel request addresses, or null.
    CProcObj* pcGetBlock(const CControlBinding& cBinding) override;
    CDeviceValueOptions cGetDeviceValueOptions() override;
    CControlMessage cGetDeviceValue(const CControlMessage& cQuery) override;
    // The device commands: the family's table of codes and what the shared ones work on, and the family's own.
    CCommandOptions cGetCommandOptions() override;
    void vRunFamilyCommand(EDeviceCommand eCommand, const CControlMessage& cMessage) override;
    void vFlashID() override;
    // The recall of the selected preset, once the device mutex is released.
    void vRecallPresetFromPanel(uint32_t ulPreset) override;
    // The preset's name from the presets page, cut to whole characters, to the unit and the open panels.
    void vRenamePreset(uint32_t ulPreset, const CXPString& strName);
    // The edit on its channel and the channels linked with it; the message for the unit, if any.
    std::unique_ptr<CCommsMessage> pcApplyLinkedEdit(const CControlMessage& cMessage, bool bUser, bool bRefused);
    void vToggleBypassAllEQ(const CControlMessage& cMessage);
    void vStartNetworkEdit(bool bEnable);
    void vSendNetworkOutConfig();
    void vSendModeBytes();
    CUnitMessageOptions cGetUnitMessageOptions() override;
    void vRefreshSystemPage() override;
    void vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    std::vector<CControlMessage> cReadMeters(const uint8_t* pchPayload) override;
    bool bShowsMeter(const CMeterViews& cViews, const CControlMessage& cMeter) const override;
    CPresetReplyOptions cGetPresetReplyOptions() override;
    void vHandleNetworkNames(std::array<std::string, NUM_NETWORK_NAMES>& astrNames, uint32_t ulPage,
                             uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // The current-settings section and the mode bytes, applied through the dispatcher.
    void vHandleCurrentSection(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    void vHandleModeBytes(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    // An output's offset gain and a network crosspoint, in the line about a held block.
    std::string strDescribeHeldBlock(const CProcObj& cBlock, const CControlBinding& cBinding) override;
    // A wall panel's preset recall, gain change, routing change or source selection that names this unit.
    void vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    // The fields of the unit's channel records, each through the dispatcher; the callers checked the lengths.
    void vApplyInputRecord(int32_t lChannel, const uint8_t* pchRecord);
    void vApplyOutputRecord(int32_t lChannel, const uint8_t* pchRecord);
    void vApplyFilterEntry(int32_t lChannel, int32_t lBand, const uint8_t* pchEntry, bool bTakeLock);
    // {band index, entry}: an EQ band, the high-pass or an output's low-pass; any other index is ignored.
    void vApplyFilterBlock(int32_t lChannel, const uint8_t* pchPayload, uint32_t ulLength);
    CXPString strDescribePoint(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject, const char* pchInvalid);
    // The store and read of the remote file, driven by the unit's replies (158-162, 176). A block outside the size
    // the header announced, or out of order, is dropped; a file that does not read whole keeps the header.
    void vHandleRemoteFileMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vSendRemoteFileBlock(uint32_t ulBlock);
    static bool bIsRemoteFileStoreReply(uint32_t ulMessageID);
    // A store that ends before the unit took its header: the copy is again the one from before the store, the
    // editor's progress clears, and the user is told the reason unless it is null. The caller holds the mutex.
    void vEndRemoteFileStore(const char* pchReason);
    // The blocks the unit has taken, to the core's progress record on the main thread; 0 clears it.
    void vReportStoreProgress(uint32_t ulBlocksDone);
    void vRequestRemoteFileBlock(uint32_t ulBlock, uint32_t ulBytes);
    void vHandleRemoteFileInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandleRemoteFileBlock(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // The open panels show the current preset's name again.
    void vRefreshCurrentPresetName();
    // The panel shows its page again and redraws.
    void vRefreshPanel() override;
    // A new editor shows the global EQ as the device does.
    void vReflectOnNewPanel(CJuxControlPanel& cPanel) override;
    // A recalled snapshot or preset ends "Bypass All EQ" and keeps no bands it bypassed.
    void vEndOldSettings() override;
    void vRedrawPanel();
    // The preset's image and memory information into the current settings, as far as its recall flags allow.
    void vCopyPresetImage(uint32_t ulPreset);
    // The panel's recall of the selected preset: the unit is told, the copy follows, and the outputs are muted
    // through the dispatcher unless the preset keeps their mutes.
    void vRecallSelectedPreset();
    // The memory information and sections of a settings set, in order.
    void vQueueSettingsSet(uint32_t ulPreset) override;
    // The requests of a complete read of the unit.
    void vQueueSettingsRead() override;
    // The network channel names, after the presets.
    void vQueueAfterSettingsSend() override;
    void vQueueNetworkNameRequests();
    // The 100 presets and the seven sections.
    CPresetLayout cGetPresetLayout() override;
    // A library load's progress window.
    bool bShowSendProgress(uint32_t ulPercent) override;
    // The inputs, then the outputs from channel 8.
    void vQueueChannelRecordRequests() override;
    void vTakeUnitMemoryInfo(uint32_t ulSet, const uint8_t* pchInfo) override;
    void vTakePresetSection(uint32_t ulPreset, uint32_t ulSection, const CSectionBlockReader& cRead) override;
    // The unit's information, meters, preset changes at the unit, current-settings sections, mode bytes, remote
    // file and network channel names.
    void vHandleUnitMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    ELockedPresetRead eReadLockedPresetFile(const std::wstring& strPath, CXPString& strStoredPassword,
                                            JuxDeviceMemoryInfo& cInfo, JuxProcObjs& cImage) const;
    // Settings read from a file become the current settings and go to the unit; no preset is current then.
    void vLoadCurrentSettings(const JuxDeviceMemoryInfo& cInfo, const JuxProcObjs& cImage);
    // The first ulPresets presets of a library read whole become the device's and go to the unit: each stored one
    // sent, the others deleted. False, changing nothing, when none is stored.
    bool bTakeLibrary(const std::array<uint8_t, NUM_PRESETS>& abPresent, uint32_t ulPresets,
                      const std::array<JuxDeviceMemoryInfo, NUM_PRESETS>& acInfo,
                      const CPresetImages<JuxProcObjs, NUM_PRESETS>& cImages);
    // A Mok image at this device's defaults where the two families meet and at the Mok defaults elsewhere, every
    // threshold under the Mok level offset.
    void vSetMokScratch(MokProcObjs& cMok) const;
    // The blocks of a source image's input or output (0-7) into one of this device's, by link categories.
    void vCopyInputFrom(const JuxProcObjs& cSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulLinkFlags);
    void vCopyOutputFrom(const JuxProcObjs& cSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulLinkFlags);
    void vQueueSections(std::initializer_list<uint32_t> cSections);
    // The channels of the channel's kind linked with it, itself included.
    std::vector<uint32_t> vecLinkedChannels(uint32_t ulChannel) const;

    // The channel meter's level in dB; -200 offline.
    float fGetMeterLevel(uint32_t ulChannel);

    void vReportFirmwareProgress(uint32_t ulValue) override;
    // The Jux lock offers no front-panel recall box; the word keeps what the unit reported for it.
    CLockOptions cGetLockOptions() const override;
    uint32_t ulGetLockWord() const override { return m_cDeviceInfo.ulLockWord; }
    uint32_t ulGetRestrictionFlags() const override { return m_cDeviceInfo.ulRestrictionFlags; }
    void vKeepLock(uint32_t ulLockWord, uint32_t ulRestrictionFlags) override;
    void vLockChanged(bool bLocked, uint32_t ulRestrictionFlags) override;

    CXPImage m_cLogo;
    // During a store, the copy of what the unit held before it, taken back when the store does not complete, and
    // whether the store's last step, its header, has been sent.
    CRemoteFile m_cRemoteFileBeforeStore;
    bool m_bStoreHeaderSent = false;
    // One image for every Jux device, freed with the last of them.
    std::shared_ptr<const CXPImage> m_pcWarningIcon;
};

extern template class CDSPFamilyDevice<CJuxDevice, CJuxControlPanel, JuxDeviceInfo, JuxSettings>;
