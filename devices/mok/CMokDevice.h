#pragma once

#include "devices/CDSPFamilyDevice.h"
#include "devices/CRoutingWizardTarget.h"
#include "devices/ChannelMenuTags.h"
#include "devices/MokProcObjs.h"
#include "devices/PresetMemoryInfo.h"
#include "devices/SettingsCopy.h"
#include "devices/mok/MokDeviceInfo.h"
#include "devices/mok/MokDeviceMemoryInfo.h"
#include "drawing/CXPImage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CMokControlPanel;
using MokSettings = CFamilySettings<MokProcObjs, MokDeviceMemoryInfo, vSerialiseMokDeviceMemoryInfo>;
class RavProcObjs;
struct RavDeviceMemoryInfo;
namespace MokSettingsFiles
{
struct OutputChannel;
}

// A Mok processor: four inputs (A to D) and eight outputs fed through a 4 by 8 matrix, with an optional FIR filter
// on each output. It holds the application's whole copy of one unit: the device information, the current settings
// image with its memory information, and 100 presets.
class CMokDevice : public CDSPFamilyDevice<CMokDevice, CMokControlPanel, MokDeviceInfo, MokSettings>,
                   public CRoutingWizardTarget,
                   public ChannelMenuTags
{
public:
    static constexpr uint32_t NUM_INPUTS = MokProcObjs::NUM_INPUTS;
    static constexpr uint32_t NUM_OUTPUTS = MokProcObjs::NUM_OUTPUTS;
    static constexpr uint32_t NUM_PRESETS = 100;
    static constexpr uint32_t DEVICE_STATUS_BYTES = 60;
    // Object codes of the blocks of a channel binding beyond those every family shares (see CDSPFamilyDevice).
    static constexpr int32_t OBJECT_GEQ = 11;
    // Filter indexes of an output beyond its EQ bands; an input's high-pass follows its eight bands.
    static constexpr uint32_t FILTER_HIGH_PASS = 16;
    static constexpr uint32_t FILTER_LOW_PASS = 17;
    // Channel-wide commands (object -1) and their parameters.
    static constexpr int32_t COMMAND_BYPASS_ALL_EQ = 34;
    static constexpr int32_t COMMAND_GEQ_FLAT = 35;
    static constexpr int32_t COMMAND_RESET_EQ = 36;
    // Device-level parameters (channel -1) the editor reads.
    static constexpr int32_t CODE_FIRST_PAGE = 0;
    static constexpr int32_t CODE_LAST_PAGE = 6;
    static constexpr int32_t CODE_LINKED_WITH_SELECTED = 7;
    static constexpr int32_t CODE_DEVICE_NAME = 8;
    static constexpr int32_t CODE_ROUTING_VIEW = 9;
    static constexpr int32_t CODE_LIMITERS_VIEW = 10;
    static constexpr int32_t CODE_UPGRADE_FIRMWARE = 11;
    static constexpr int32_t CODE_PRESET_LIST = 18;
    static constexpr int32_t CODE_RECALL_OPTION = 19;
    static constexpr int32_t CODE_CHANNEL_NAME = 21;
    static constexpr int32_t CODE_ROUTING_MODE_NAME = 23;
    static constexpr int32_t CODE_AES_SETUP = 27;
    static constexpr int32_t CODE_LINKED_NAMES = 30;
    static constexpr int32_t CODE_CURRENT_PRESET_NAME = 31;
    static constexpr int32_t CODE_SHOW_GLOBAL_EQ = 33;
    static constexpr int32_t CODE_FIR_CONFIGURATION = 37;
    static constexpr int32_t CODE_LOAD_PROGRESS = 38;
    // The top of every level scale in hundredths of a dB; the dynamics blocks hold their thresholds this much
    // above what the unit sends.
    static constexpr int32_t MAX_LEVEL = 2200;
    // Bit 1 of the lock mode: the restriction flags apply.
    static constexpr uint16_t LOCK_MODE_RESTRICTED_PANEL = 2;
    // Settings sections 0 to 4 of one settings set as the unit takes them, and the memory information.
    static constexpr uint32_t NUM_SECTIONS = 5;
    static constexpr uint32_t SECTION_MEMORY_INFO = 125;
    // The order in which a whole settings set is sent.
    static constexpr std::array<uint32_t, NUM_SECTIONS> SECTION_ORDER = {0, 1, 3, 4, 2};
    static constexpr uint32_t SECTION_TIMEOUT_MS = 60;
    static constexpr uint32_t FIR_CONFIG_TIMEOUT_MS = 250;
    static constexpr uint32_t FIR_BLOCK_TIMEOUT_MS = 30;
    static constexpr uint32_t FIR_NAMES_TIMEOUT_MS = 70;
    // The waits of the requests that read the stored presets, and those of the current FIR data.
    static constexpr uint32_t DOWNLOAD_TIMEOUT_MS = 15;
    static constexpr uint32_t CURRENT_FIR_TIMEOUT_MS = 30;
    static constexpr uint32_t FIR_NAME_BYTES = 64;
    static constexpr uint32_t FIR_BLOCK_TAPS = 256;
    // A block read's answer: the set, block and size words, then the coefficients.
    static constexpr uint32_t FIR_BLOCK_REPLY_BYTES = 12 + FIR_BLOCK_TAPS * 4;
    // The first firmware that runs FIR filters, and the first that takes locked settings.
    static constexpr uint32_t FIRMWARE_FIR = 100170;
    static constexpr uint32_t FIRMWARE_LOCKED_SETTINGS = 100121;

    using FIRCoefficientSet = std::array<MokProcObjs::FIRCoefficients, NUM_OUTPUTS>;
    using FIRNames = std::array<CXPString, NUM_OUTPUTS>;
    using FIRDelays = std::array<uint16_t, NUM_OUTPUTS>;

    // The type code gives the model; name and MAC as given. The device builds its default settings, presets and
    // control panel.
    CMokDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
               const MACAddress& cMACAddress);

    // The document form: the device header, then version 1, the device information, the current image and
    // memory information, and each stored preset with its index. Loading accepts only version 1; a preset index
    // beyond the 100 is read and dropped.
    void vSerialise(CXPArchive& cArchive) override;
    // A channel's block, or the whole channel in answer to a channel request (block -1, GET_DEVICE_INFO), as the
    // unit reports it: each value goes through the dispatcher without being sent back, the unit's thresholds
    // raised to the settings' level scale. True only for a whole channel taken; a record too short for its
    // layout, a block the channel does not have or a filter beyond its filters is refused.
    bool bTakeChannelRecord(const CCommsMessage& cMessage) override;
    // The replies of a read and of a settings transfer: one that answers nothing outstanding is dropped.
    bool bIsAnswerOnly(const CCommsRecord& cRecord) override;
    // 4 inputs and 8 outputs.
    static CModelChannels cModelChannelsOf(uint32_t ulDeviceType);
    // The unit's row of a rack in its brand's colours: background, logo, name, model and status lamp.
    void vDrawRackRow(CGraphicsContext& cContext, const CXPRect& cRect) override;
    CXPRect vDrawSysMonMeters(CGraphicsContext& cContext, const CXPRect& cRect) override;
    // The channel's level in dB; valid above -1 dB.
    bool bGetChannelMeterLevel(uint32_t ulChannel, float& fLevel) override;
    // The level meter of a channel in dB; -200 offline or beyond the twelve channels.
    float fGetMeterLevel(uint32_t ulChannel);
    // False for what the restrictions of a unit locked in restricted-panel mode withdraw, else the block's answer.
    bool bIsParameterEnabled(const CControlMessage& cQuery) override;
    // An input's EQ band (0 to 7) or high-pass (8); an output's EQ band (0 to 15), high-pass (16) or low-pass (17).
    CFilterObj* pcGetFilterObj(uint32_t ulChannel, uint32_t ulIndex);
    CDEQObj* pcGetInputDEQBand(uint32_t ulChannel, uint32_t ulBand);
    CGEQObj* pcGetGEQObj(uint32_t ulChannel);

    // A channel edit: the block of the current settings changes, the channels linked with it follow (not mutes,
    // polarity or matrix gains), and with bSend its message is queued while online. With bSend, what the
    // restrictions of a locked unit withdraw is refused. Device-level records are not handled here.
    void vSetParameter(const CControlMessage& cMessage, bool bSend, bool bExempt) override;
    // Channel records go to linked devices; device-level codes by their table, with the warning bit for the
    // commands that stay on this device.
    uint32_t ulGetLinkFlags(const CControlMessage& cMessage) override;
    // Both inputs or both outputs, and the other's bit is set in the channel's link mask.
    bool bIsLinkedTo(uint32_t ulChannel, uint32_t ulOther) const;
    // Each section received also moves the editor's progress display (device-level parameter 38).
    void vLoadProgressStep() override;
    // Marks the current preset changed, once, and shows its starred name; nothing without a current preset or
    // while the unit's own settings are applied.
    void vSetPresetModified(uint32_t ulModified) override;
    // Flattens the graphic EQ of the input and of the inputs linked with it; nothing for an output.
    void vSetGEQFlat(uint32_t ulChannel);
    // The unlocked EQ bands of the channel and those linked with it go back to their defaults, and the
    // channels' sections are sent.
    void vResetChannelPEQ(uint32_t ulChannel);
    // The channel names with the routing mode, then the link masks.
    void vSendChannelNames();
    // The levels of the twelve channels and the 32 matrix gains, for the wall panels.
    void vReportGainsToWallPanels();

    // Only a file named for the family is taken; false while an upload runs or when the file cannot be read.
    bool vStartFirmwareUpgrade(const std::wstring& strPath) override;
    // The firmware window on the newest Mok image, then the version brought up to date.
    void vRunFirmwareUpgrade() override;
    void vFirmwareDialogClosed();
    void vConnectionLost() override;

    // Stored preset n (from 0) becomes current, Bypass All EQ ends and the unit is told; nothing for a preset not
    // stored.
    void vRecallPreset(uint32_t ulPreset) override;
    // The recall of the Presets page: as vRecallPreset; unless the preset keeps the mutes, the outputs are muted
    // through the dispatcher (the unit mutes itself).
    void vRecallPresetFromPanel(uint32_t ulPreset) override;
    // The current settings become preset n under its own name; a stored preset keeps its recall flags.
    void vStorePreset(uint32_t ulPreset) override;
    void vDeletePreset(uint32_t ulPreset) override;
    // The unit is told the renamed preset's index and name; a preset beyond the 100 is ignored.
    void vRenamePreset(uint32_t ulPreset, const CXPString& strName);
    // Options 0 to 3 are ticked while their recall flag is clear, option 4 while it is set; only a stored preset.
    void vSetPresetRecallFlag(uint32_t ulPreset, uint32_t ulOption, bool bOn);
    // Defaults named "Current Settings" with the outputs muted, sent whole.
    void vResetSettings() override;
    bool bIsPresetStored(uint32_t ulPreset) const override;
    void vFlashID() override;
    // The FIR configuration window on the current FIR set-up; its OK sends the set-up. Main thread, without the
    // device mutex.
    void vRunFIRConfiguration();

    // The information frame of the System page.
    CXPString strGetDeviceInfoText();
    CXPString strGetPresetDescription(uint32_t ulPreset) override;
    void vGetPresetList(std::vector<CPresetTarget>& vTargets) override;
    void vGetGainList(std::vector<CGainTarget>& vTargets, uint32_t ulSelection) override;
    void vGetMuteList(std::vector<CMuteTarget>& vTargets) override;
    // Whether the model has the input-pair and output-pair mode sections.
    bool bHasInputModeSelect() const;
    bool bHasOutputModeSelect() const;
    // A newer Mok image is in the firmware folder; never for a unit that reports no version.
    bool bIsFirmwareUpdateAvailable() override;
    uint32_t ulGetDeviceFamily() override { return 2; }
    // The last preset recalled or stored, from 0; NO_PRESET when none.
    uint32_t ulGetCurrentPreset() override;

    // Brings an image and its memory information to the defaults and names the settings. The device word, the
    // recall flags and the memory version are kept.
    void vResetToDefaults(MokProcObjs& cImage, MokDeviceMemoryInfo& cInfo, const std::string& strName) const;
    void vResetImage(MokProcObjs& cImage) const;
    void vResetMemoryInfo(MokDeviceMemoryInfo& cInfo, const std::string& strName) const;
    // One settings section (0 to 4) or the memory information (125) of the current settings (preset number 0) or
    // a stored preset (1 to 100); null for anything else.
    std::unique_ptr<CCommsMessage> pcBuildPresetDataMessage(uint32_t ulPreset, uint32_t ulSection) const;
    // The memory information, the five sections and the FIR set-up (or FIR off) of a settings set, in order.
    void vQueueSettingsSet(uint32_t ulPreset) override;
    using CDSPDevice::vSendDeviceName;
    // The FIR-off configuration for a settings set; nothing for firmware without FIR.
    void vSendFIRConfigOff(uint32_t ulPreset);
    // Firmware not yet reported, or one that takes locked settings.
    bool bFirmwareAcceptsLockedSettings() const;
    bool bFirmwareAtLeast100170() const { return m_cDeviceInfo.ulFirmwareVersion >= FIRMWARE_FIR; }
    // The current settings run a FIR filter on the output (from 0).
    bool bIsOutputFIREnabled(uint32_t ulOutput) const
    {
        return ulOutput < NUM_OUTPUTS && m_cMemoryInfo.ucFIRMode != 0 &&
               (m_cMemoryInfo.ucFIRUsedChannels & (1u << ulOutput)) != 0;
    }

    // Queues the coefficient blocks of the used FIR channels, the file names and the configuration of a settings
    // set; for the current settings (0) the device's copy takes them too. Nothing for firmware without FIR.
    void vSetFIRData(uint8_t ucMode, uint8_t ucUsedChannels, const FIRCoefficientSet& cCoefficients,
                     uint32_t ulConfigFlags, const FIRDelays& ausCompensation, const FIRNames& cNames,
                     uint32_t ulPreset);
    // The taps of each FIR channel in a mode: 256, 512 or 1024 for modes 1 to 3, else 0.
    static uint32_t ulGetFIRTapCount(uint8_t ucMode);

    // Takes stored preset n (from 0) as the current settings as far as its recall flags allow; nothing for a
    // preset that is not stored.
    void vApplyPresetRecall(uint32_t ulPreset) override;

    // The image and memory information of a preset number: 0 the current settings, 1 to 100 the presets.
    const MokProcObjs& cGetImage(uint32_t ulPreset) const;
    const MokDeviceMemoryInfo& cGetMemoryInfo(uint32_t ulPreset) const;

    // Settings files (see MokSettingsFiles.h). A reader that refuses a file says why and changes nothing. Every
    // writer replaces the file whole or not at all, and answers false when it could not (the old file is then kept);
    // settings a reader would refuse as out of range are not written.
    // The library replaces the stored presets and the stored flags and sends them, deleting the presets not
    // stored; false when nothing was sent.
    bool vWriteLibraryFile(const std::wstring& strPath);
    bool bReadLibraryFile(const std::wstring& strPath);
    // A preset or locked preset replaces the current settings and sends them; no preset is current after it.
    bool vWritePresetFile(const std::wstring& strPath);
    void vReadPresetFile(const std::wstring& strPath);
    // The image and memory information given (the locked-preset window's copies), with the password in Base64.
    bool vWriteLockedPresetFile(const std::wstring& strPath, MokProcObjs& cImage, MokDeviceMemoryInfo& cInfo,
                                const CXPString& strPassword);
    // Keeps the file's locks.
    void vReadLockedPresetFile(const std::wstring& strPath);
    // Asks for the password and loads the preset without its locks; false when nothing was loaded.
    bool bLoadMokLockedPresetFile(const std::wstring& strPath);
    // One output channel (4 to 11). A read gives the blocks to the outputs linked with it too and sends them;
    // FIR data in the file is never taken.
    bool vWriteOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath);
    void vReadOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath);

    // The channel menu's entry the Mok adds to the shared ones (ChannelMenuTags).
    static constexpr uint32_t MENU_PASTE_INPUT_GEQ = 12;
    // The channel's copy and paste menu with the entries the lock restrictions and the clipboards allow; the
    // chosen entry is carried out at once.
    void vShowChannelContextMenu(uint32_t ulChannel, const CXPPoint& cPoint);
    // A channel paste reaches the channel and those linked with it, from the Mok clipboard or else the Rav one (an
    // output else from the Jux one); a device paste is refused for a device in a link object. What was pasted is
    // sent.
    void vPasteSettings(uint32_t ulAction, uint32_t ulChannel) override;
    // The linking panel's copies from another Mok device: the categories the flags leave out stay.
    void vCopyDeviceSettings(CDevice* pcSource, uint32_t ulFlags) override;
    void vCopyChannelSettings(CDevice* pcSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulFlags) override;
    // Gain, delay, meter and processing of a channel onto another of the same side; not the FIR data, the matrix
    // or the name. Nothing is sent.
    void vCopyChannelProcessing(uint32_t ulFrom, uint32_t ulTo);
    void vGoOffline() override;
    // A whole Rav image into a Mok image: every channel and the matrix, as a paste takes them (see vTakeInput); the
    // graphic EQs and FIR data stay.
    static void vTakeRavImage(MokProcObjs& cTo, const RavProcObjs& cFrom);
    // Every input and output of an image, of the categories given (see vTakeInput, vTakeOutput).
    template <typename Image>
    static void vTakeChannels(MokProcObjs& cTo, const Image& cFrom, uint32_t ulCategories, bool bWithFIR);
    // The names, the device word, the recall flags, the memory version and the links; the FIR set-up off.
    static void vTakeRavHeader(MokDeviceMemoryInfo& cTo, const RavDeviceMemoryInfo& cFrom);

    // Rav and Jux settings files read into this device, as a Mok file of the same kind would be: a preset replaces
    // the current settings (FIR off), the Rav library presets 1 to 30, an output channel file the outputs linked
    // with the channel (4 to 11). A refused file says why and changes nothing.
    void vImportRavPresetFile(const std::wstring& strPath);
    void vImportPelmoPresetFile(const std::wstring& strPath);
    bool bImportRavLibraryFile(const std::wstring& strPath);
    void vImportRavOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath);
    void vImportPelmoOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath);

    // Speaker modules. Two selected outputs linked with each other are refused; the confirmation names every
    // output the load reaches through the links.
    bool bAreChannelsUnlinked(const CModuleChannelSelection& alSelection) override;
    bool bConfirmModuleLoad(const CModuleChannelSelection& alSelection) override;
    // The module's channels into the outputs chosen (and those linked with them), with their locks, names and FIR
    // coefficients; the outputs and the FIR set-up are sent. A module that does not read whole, or a channel
    // assigned to an output the device does not have, loads nothing.
    void vLoadModule(const uint8_t* pchData, uint32_t ulSize, const CModuleChannelSelection& alSelection,
                     bool bFromFile) override;
    // A module library entry's data (Base64): the channel-assignment window on it.
    void vAssignLibraryModule(const CXPString& strEntry) override;

    // The routing wizard: runs with the wizard flag set, so that its matrix edits keep the routing mode.
    void vRunRoutingWizard() override;
    // Four inputs and eight outputs, the output masks from link byte 4; the modes by the outputs' naming and the
    // 48 dB crossover types at 48 kHz.
    RoutingWizardState cReadRoutingWizardState() override;
    // Mutes every output at once; then, in the settings copy, the defaults when asked for, the crossover over the
    // mode's ways when asked for, the mode's matrix routing, the mode and links (sent), the lowest member of each
    // link group copied onto the others; then the whole settings are sent.
    void vApplyRoutingWizardSettings(uint32_t ulRoutingMode, const LinkBytes& aucLinks, const XoverInfo& cXover,
                                     bool bApplyXover, bool bResetToDefault) override;
    // Names the twelve channels after the routing mode and sends them; a mode above 7 changes nothing.
    void vAutoRenameChannels() override;

    // Set while the unit's settings or a recall are applied: edits then leave the preset's changed mark alone.
    bool m_bSuppressPresetModified = false;
    CPresetMemoryInfo<MokDeviceMemoryInfo, NUM_PRESETS> m_acPresetMemoryInfo;
    std::array<uint8_t, NUM_PRESETS> m_abPresetValid{};
    CPresetImages<MokProcObjs, NUM_PRESETS> m_cPresetImages;
    // Per channel: "Bypass All EQ" is on, and the bands it bypassed (bit b = band b).
    std::array<uint8_t, MAX_CHANNELS> m_aucBypassAllEQ{};
    std::array<uint32_t, MAX_CHANNELS> m_aulBypassAllEQMasks{};
    std::array<uint8_t, DEVICE_STATUS_BYTES> m_cDeviceStatus{};
    // The word behind the meter levels.
    uint32_t m_ulMeterStatus = 0;

private:
    // What a device or channel link of another device copies from this one.
    using LinkCopySource =
        CLinkCopySource<CMokDevice, &CMokDevice::m_aucBypassAllEQ, &CMokDevice::m_aulBypassAllEQMasks>;
    // A Mok or Rav image's blocks of an input, or a Mok, Rav or Jux image's of an output by index (0 for output 1),
    // into a Mok image by category (see LinkCopyCategories.h). The bands and dynamic bands a Rav lacks take the Mok
    // defaults; only a Mok image brings its graphic EQ and, with bWithFIR, its FIR data with the EQ.
    template <typename Image>
    static void vTakeInput(MokProcObjs& cTo, uint32_t ulTo, const Image& cFrom, uint32_t ulFrom, uint32_t ulCategories);
    template <typename Image>
    static void vTakeOutput(MokProcObjs& cTo, uint32_t ulTo, const Image& cFrom, uint32_t ulFrom, uint32_t ulCategories,
                            bool bWithFIR);
    void vClearBypassAllEQ();
    // The default frequency of an input or output EQ band.
    static uint32_t ulGetDefaultBandFrequency(bool bInput, uint32_t ulBand);
    // A device-level binding reads what the editor shows: pages, names, presets, recall options, routing mode,
    // links, AES bits, the load progress. A channel's limiter line is its threshold less 2200.
    CDeviceValueOptions cGetDeviceValueOptions() override;
    CControlMessage cGetDeviceValue(const CControlMessage& cQuery) override;
    // The open panels show the current preset's name again.
    void vShowCurrentPresetName();
    // The channel itself, or one linked with it.
    bool bIsEditedWith(uint32_t ulChannel, uint32_t ulOther) const;
    // The restriction bits of what a channel binding edits; with bWithView also each group's view bit.
    static uint32_t ulGetRestrictionBits(const CControlBinding& cBinding, bool bWithView);
    // The edit reaches the channel and each linked one of the same side; returns the edited channel's message.
    std::unique_ptr<CCommsMessage> pcApplyLinkedEdit(const CControlMessage& cMessage, bool bSend, bool bRefused);
    void vToggleBypassAllEQ(const CControlMessage& cMessage);
    // An input's EQ band (0 to 7) or its high-pass (8).
    void vApplyInputFilterFromUnit(int32_t lChannel, int32_t lFilter, const uint8_t* pchFilter);
    // A whole input or output channel of 464 bytes.
    void vApplyInputFromUnit(int32_t lChannel, const uint8_t* pchPayload);
    void vApplyOutputFromUnit(int32_t lChannel, const uint8_t* pchPayload);
    // A single block; nothing when the record is too short for it or names what the channel does not have.
    void vApplyInputBlockFromUnit(int32_t lChannel, int32_t lBlock, const uint8_t* pchPayload, uint32_t ulLength);
    void vApplyOutputBlockFromUnit(int32_t lChannel, int32_t lBlock, const uint8_t* pchPayload, uint32_t ulLength);
    // The requests of a read: device information, current memory information, every channel, preset directory.
    void vQueueSettingsRead() override;
    // False for locked settings that the unit's firmware does not take.
    bool bCanTakeDocument() override;
    // The 100 presets and their five sections in the unit's order.
    CPresetLayout cGetPresetLayout() override;
    // Firmware that does not take locked settings has the locks of the current settings cleared.
    void vPresetDirectoryArrived() override;
    // With FIR in use, its blocks and names are asked for too.
    void vTakeUnitMemoryInfo(uint32_t ulSet, const uint8_t* pchInfo) override;
    void vTakePresetSection(uint32_t ulPreset, uint32_t ulSection, const CSectionBlockReader& cRead) override;
    // A library load's progress window.
    bool bShowSendProgress(uint32_t ulPercent) override;
    // The unit's information, meters, preset notices, FIR blocks and names, confirmations of FIR data sent, lock,
    // AES and calibration answers and wall-panel items.
    void vHandleUnitMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    void vQueueDeviceMessage(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload, uint32_t ulTimeout);
    // An answered FIR block is read back, and sent again while the unit holds other coefficients.
    bool bTakeAnswer(const CCommsMessage& cAnswered, const CCommsRecord& cRecord) override;
    CUnitMessageOptions cGetUnitMessageOptions() override;
    void vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    std::vector<CControlMessage> cReadMeters(const uint8_t* pchPayload) override;
    // The block of the current image a channel binding addresses (meters included), or null.
    CProcObj* pcGetBlock(const CControlBinding& cBinding) override;
    // The meter of the current image that a meter record addresses, or null.
    CProcObj* pcGetMeter(uint32_t ulChannel, int32_t lObject, int32_t lIndex);
    CPresetReplyOptions cGetPresetReplyOptions() override;
    void vHandleFIRBlock(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandleFIRNames(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // The FIR blocks of a settings set, then its names; returns the number of blocks asked for.
    uint32_t ulQueueFIRRequests(uint32_t ulPreset, const MokDeviceMemoryInfo& cInfo, uint32_t ulTimeout);
    // The panel shows its page again and redraws; the system page only when it is the one shown.
    void vRefreshPanel() override;
    // A new editor shows the global EQ as the device does.
    void vReflectOnNewPanel(CMokControlPanel& cPanel) override;
    // A recalled snapshot or preset ends "Bypass All EQ".
    void vEndOldSettings() override { vClearBypassAllEQ(); }
    void vRefreshSystemPage() override;
    // As vApplyPresetRecall; the outputs are muted in the copy only with bMuteOutputs.
    void vTakePreset(uint32_t ulPreset, bool bMuteOutputs);
    // The FIR set-up of a settings set, or FIR off.
    void vQueueFIRSettings(uint32_t ulPreset);
    void vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    void vRunFamilyCommand(EDeviceCommand eCommand, const CControlMessage& cMessage) override;
    CCommandOptions cGetCommandOptions() override;
    // The lock word holds the PIN in its low 16 bits and the lock mode above; only model 301 offers the
    // front-panel recall box.
    CLockOptions cGetLockOptions() const override;
    uint32_t ulGetLockWord() const override;
    uint32_t ulGetRestrictionFlags() const override { return m_cDeviceInfo.ulRestrictionFlags; }
    void vKeepLock(uint32_t ulLockWord, uint32_t ulRestrictionFlags) override;
    void vLockChanged(bool bLocked, uint32_t ulRestrictionFlags) override;
    void vReportFirmwareProgress(uint32_t ulValue) override;
    // The unit answers a FIR block with its set word only, so a late or repeated answer to one block may complete
    // the next, which then never reached the unit: each answered block waits here for its read-back.
    struct CSentFIRBlock
    {
        uint32_t ulPreset = 0;
        uint32_t ulBlock = 0;
        std::vector<uint8_t> achPayload;
        uint32_t ulResends = 0;
    };
    std::vector<CSentFIRBlock> m_cSentFIRBlocks;

    void vRedrawWholePanel();
    // The settings become the current ones, whole, and are sent; Bypass All EQ and the current preset clear.
    void vLoadCurrentSettings(const MokDeviceMemoryInfo& cInfo, const MokProcObjs& cImage);
    // A locked preset into the copies; false, after saying why, for a file that is refused.
    bool bReadLockedPresetFile(const std::wstring& strPath, CXPString& strStoredPassword, MokDeviceMemoryInfo& cInfo,
                               MokProcObjs& cImage) const;
    // A copy of the output's own blocks, which an output channel file is read over; null for a channel that is no
    // output.
    std::unique_ptr<MokSettingsFiles::OutputChannel> pcTakeOutputBlocks(uint32_t ulChannel);
    // The blocks to the output of the channel and each linked with it, then their sections are queued.
    void vGiveOutputToLinked(uint32_t ulChannel, const MokSettingsFiles::OutputChannel& cBlocks);
    // Another family's output channel file into the output and its link group: fnRead reads the blocks after the
    // version word; a version outside lFirstVersion to lLastVersion is refused with its alert, a cut or out-of-range
    // file is refused whole.
    void vImportOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath, int32_t lFirstVersion,
                                  int32_t lLastVersion,
                                  const std::function<void(CXPArchive&, MokSettingsFiles::OutputChannel&)>& fnRead);
    // The channel and those of its side linked with it.
    std::vector<uint32_t> vecPasteMembers(uint32_t ulChannel) const;
    void vWarnOfLinkObjects(const std::vector<uint32_t>& vecMembers);
    void vQueueCurrentSections(std::initializer_list<uint32_t> cSections);
    void vPasteInput(uint32_t ulAction, uint32_t ulChannel);
    void vPasteOutput(uint32_t ulAction, uint32_t ulChannel);
    void vPasteDevice();
    // A Rav preset as a Mok settings set at the Mok defaults otherwise, its sample rate and routing mode included.
    void vTakeRavPreset(MokProcObjs& cImage, MokDeviceMemoryInfo& cInfo, const RavProcObjs& cRav,
                        const RavDeviceMemoryInfo& cRavInfo) const;

    CXPImage m_cLogo;
    // One image for every processor row, freed with the last of them.
    std::shared_ptr<const CXPImage> m_pcWarningIcon;
};

extern template class CDSPFamilyDevice<CMokDevice, CMokControlPanel, MokDeviceInfo, MokSettings>;
