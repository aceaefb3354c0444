#pragma once

#include "devices/CDSPFamilyDevice.h"
#include "devices/PresetMemoryInfo.h"
#include "devices/SettingsCopy.h"
#include "devices/TarskProcObjs.h"
#include "devices/tarsk/TarskDeviceInfo.h"
#include "devices/tarsk/TarskDeviceMemoryInfo.h"
#include "drawing/CXPImage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTarskControlPanel;
using TarskSettings = CFamilySettings<TarskProcObjs, TarskDeviceMemoryInfo, vSerialiseTarskDeviceMemoryInfo>;

// A Tarsk matrix processor: 16 outputs fed through a 16 by 16 matrix from 16 network inputs. It holds the
// application's whole copy of one unit: the device information, the current settings image with its memory
// information, and 100 presets (the application offers 30).
class CTarskDevice : public CDSPFamilyDevice<CTarskDevice, CTarskControlPanel, TarskDeviceInfo, TarskSettings>
{
public:
    static constexpr uint32_t NUM_OUTPUTS = TarskProcObjs::NUM_OUTPUTS;
    static constexpr uint32_t NUM_NETWORK_INPUTS = TarskProcObjs::NUM_NETWORK_INPUTS;
    static constexpr uint32_t NUM_PRESETS = 100;
    // Presets the application offers, stores in documents and sends to the unit.
    static constexpr uint32_t NUM_USER_PRESETS = 30;
    static constexpr uint32_t DEVICE_STATUS_BYTES = 76;

    // Object codes of channel parameters beyond those every family shares (see CDSPFamilyDevice).
    static constexpr int32_t OBJECT_LOCAL_MATRIX = 1;
    static constexpr int32_t OBJECT_GAIN_REDUCTION_METER = 8;
    static constexpr int32_t OBJECT_CROSSPOINT = 12;
    static constexpr int32_t OBJECT_EQ_GAIN = 13;
    static constexpr int32_t OBJECT_NETWORK_INPUT_GAIN = 14;
    // Output-wide commands (object -1 on an output).
    static constexpr int32_t COMMAND_BYPASS_ALL_EQ = 32;
    static constexpr int32_t COMMAND_RESET_EQ = 33;
    // Device-level parameter codes (channel -1) that read something.
    static constexpr int32_t CODE_FIRST_PAGE = 0;
    static constexpr int32_t CODE_LINKED_WITH_SELECTED = 7;
    static constexpr int32_t CODE_DEVICE_NAME = 8;
    static constexpr int32_t CODE_UPGRADE_FIRMWARE = 9;
    static constexpr int32_t CODE_PRESET_LIST = 16;
    static constexpr int32_t CODE_RECALL_OPTION = 17;
    static constexpr int32_t CODE_CHANNEL_NAME = 19;
    static constexpr int32_t CODE_NAME_FIELD = 21;
    static constexpr int32_t CODE_AES_SETUP = 25;
    static constexpr int32_t CODE_LINKED_NAMES = 28;
    static constexpr int32_t CODE_CURRENT_PRESET_NAME = 29;
    static constexpr int32_t CODE_SHOW_GLOBAL_EQ = 31;
    static constexpr int32_t CODE_FORCE_FLAT = 33;
    static constexpr int32_t CODE_CONTACT_MODE = 34;
    static constexpr int32_t CODE_LOCK = 36;
    static constexpr int32_t CODE_PRESET_IS_CURRENT = 37;
    static constexpr int32_t CODE_CONTACT_PRESET = 38;
    static constexpr int32_t CODE_NETWORK_EDIT = 41;
    static constexpr int32_t CODE_IP_ADDRESS = 42;
    static constexpr int32_t CODE_DHCP = 43;
    static constexpr int32_t CODE_PREFIX = 44;
    static constexpr int32_t CODE_APPLY_NETWORK = 45;
    // Filter indexes beyond the EQ bands.
    static constexpr int32_t FILTER_HIGH_PASS = 16;
    static constexpr int32_t FILTER_LOW_PASS = 17;

    // Settings sections of one settings set as the unit takes them, and the memory information.
    static constexpr uint32_t NUM_SECTIONS = 10;
    static constexpr uint32_t SECTION_DELAYS = 0;
    static constexpr uint32_t SECTION_NETWORK_MATRIX_GAINS = 1;
    static constexpr uint32_t SECTION_FIRST_CROSSPOINTS = 2;
    static constexpr uint32_t SECTION_FIRST_OUTPUTS = 6;
    static constexpr uint32_t SECTION_MEMORY_INFO = 125;
    static constexpr std::array<uint32_t, NUM_SECTIONS> TARSK_SECTIONS = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    static constexpr uint32_t SECTION_TIMEOUT_MS = 100;
    // The first firmware that names its network inputs.
    static constexpr uint32_t FIRMWARE_NETWORK_NAMES = 200047;

    // The type code gives the model; name and MAC as given. The device builds its default settings, presets and
    // control panel.
    CTarskDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
                 const MACAddress& cMACAddress);

    // The document form: the device header, then version 1, the device information, the current image and
    // memory information, and each stored preset of the first 30 with its index. Loading accepts only version
    // 1; a preset index beyond the 30 is read and dropped.
    void vSerialise(CXPArchive& cArchive) override;
    // Applies an output record of the unit through the dispatcher without sending anything back; true only for a
    // whole output record. A record shorter than its layout is ignored.
    bool bTakeChannelRecord(const CCommsMessage& cMessage) override;
    // The answers to the preset information, preset data, current-settings and section-write requests.
    bool bIsAnswerOnly(const CCommsRecord& cRecord) override;
    // Ends the connection; the fire-alarm mute the unit reported no longer holds, and an open editor redraws.
    void vGoOffline() override;
    // No inputs and the sixteen outputs; the sixteen network inputs are the family's, whatever the type code.
    static CModelChannels cModelChannelsOf(uint32_t ulDeviceType);
    // The unit's row of a rack: background, logo, name, model and status lamp.
    void vDrawRackRow(CGraphicsContext& cContext, const CXPRect& cRect) override;
    CXPRect vDrawSysMonMeters(CGraphicsContext& cContext, const CXPRect& cRect) override;
    // The output's level in dB; valid above -1 dB.
    bool bGetChannelMeterLevel(uint32_t ulChannel, float& fLevel) override;
    // The level meter of a channel in dB; -200 offline or beyond the outputs.
    float fGetMeterLevel(uint32_t ulChannel);
    // A device command (channel -1) does its work. Otherwise applies one edit of an output, the matrix or a
    // network input gain to the settings copy and its linked
    // outputs, refusing what the lock restrictions forbid when bSend is set, and queues the unit's message when
    // bSend is set and the core is online. Indexes outside the settings image change nothing.
    void vSetParameter(const CControlMessage& cMessage, bool bSend, bool bExempt) override;
    bool bIsParameterEnabled(const CControlMessage& cQuery) override;
    uint32_t ulGetLinkFlags(const CControlMessage& cMessage) override;
    // Opens the editor, asking for the PIN first when the unit is locked without the restricted panel; the master
    // model's locked unit shows its preset page instead of asking.
    bool bCheckControlPanelPin() override;
    // Starts uploading a firmware image whose path names the family ("Tarsk"); false, after telling the user, for
    // another family's file or one that cannot be read.
    bool vStartFirmwareUpgrade(const std::wstring& strPath) override;
    // The firmware window on the newest Tarsk image the core found, then the version update.
    void vRunFirmwareUpgrade() override;
    // After the firmware window: the newest image's version becomes the unit's once an upload has completed.
    void vFirmwareDialogClosed();
    void vConnectionLost() override;
    void vReportFirmwareProgress(uint32_t ulValue) override;
    uint32_t ulGetFirmwareVersion() override;
    // A newer Tarsk image is in the firmware folder; never for a unit that reports no version.
    bool bIsFirmwareUpdateAvailable() override;
    uint32_t ulGetDeviceFamily() override { return 6; }
    // The last preset recalled or stored, from 0; NO_PRESET when none.
    uint32_t ulGetCurrentPreset() override;
    // Sets (non-zero) or clears the changed-since mark of the current preset. Setting it needs a current preset
    // and no settings being applied from the unit; the open panels then redraw the preset name.
    void vSetPresetModified(uint32_t ulModified) override;
    // Puts the unlocked EQ bands of the output and of the outputs linked with it back to their defaults and
    // queues the sections that hold them.
    virtual void vResetChannelPEQ(uint32_t ulOutput);
    // The channel menu's entries, by tag.
    enum EChannelMenuTag : uint32_t
    {
        MENU_LOAD_OUTPUT_CHANNEL = 1,
        MENU_SAVE_OUTPUT_CHANNEL = 2,
        MENU_COPY_OUTPUT_CHANNEL = 3,
        MENU_COPY_DEVICE = 4,
        MENU_PASTE_OUTPUT_CHANNEL = 5,
        MENU_PASTE_DEVICE = 6,
        MENU_PASTE_OUTPUT_CHANNEL_EQ = 7
    };
    // The linking window's groups: every member's mask holds the whole group. Each group takes the settings of its
    // lowest output, and the unit gets the masks and the output sections.
    void vSetLinking(const std::array<uint32_t, NUM_OUTPUTS>& aulMasks);
    // One output's gains, delay, level meter, EQ bands, crossover and limiter onto another output; nothing is sent.
    // The caller holds the device mutex.
    void vCopyOutput(uint32_t ulFrom, uint32_t ulTo);
    // A device link: the other Tarsk device's settings but the categories the link flags leave out, its names and
    // link masks; all of it is sent.
    void vCopyDeviceSettings(CDevice* pcOther, uint32_t ulLinkFlags) override;
    // A channel link: one output of the other Tarsk device onto one output of this one; its section is sent.
    void vCopyChannelSettings(CDevice* pcOther, uint32_t ulFrom, uint32_t ulTo, uint32_t ulLinkFlags) override;
    // The output's copy and paste menu (the point is not used).
    void vShowChannelContextMenu(uint32_t ulOutput, const CXPPoint& cPoint);
    // Carries out a channel menu entry on the output; other tags do nothing.
    void vPasteSettings(uint32_t ulTag, uint32_t ulOutput) override;
    // The linking window, with the routing wizard marked active while it runs.
    void vRunRoutingWizard() override;
    // Whether no two selected outputs are linked with each other (-1 selects nothing).
    bool bAreChannelsUnlinked(const CModuleChannelSelection& alSelection) override;
    // Refuses linked selections with a message, then asks the user to overwrite every output the load reaches.
    bool bConfirmModuleLoad(const CModuleChannelSelection& alSelection) override;
    // Loads a speaker module (its description and channel records behind two words) into the selected outputs and
    // their link partners, with the module's locks and channel names, and sends the outputs. A module that does
    // not read whole loads nothing. The last flag is not used by this family.
    void vLoadModule(const uint8_t* pchData, uint32_t ulSize, const CModuleChannelSelection& alSelection,
                     bool bCanExport) override;
    // A module library entry's data (Base64): the channel-assignment window on it.
    void vAssignLibraryModule(const CXPString& strEntry) override;

    // Recall flags: a set bit keeps that part of the current settings (bit 0: the outputs stay unmuted).
    static constexpr uint32_t RECALL_KEEP_MUTES_OFF = 1u << 0;
    static constexpr uint32_t RECALL_KEEP_MATRIX = 1u << 2;
    static constexpr uint32_t RECALL_KEEP_OUTPUTS = 1u << 3;

    // Takes stored preset n (from 0) as the current settings as far as its recall flags allow, muting the
    // outputs in the image unless the flags keep them; nothing for a preset that is not stored.
    void vApplyPresetRecall(uint32_t ulPreset) override;
    // As vApplyPresetRecall; the outputs are muted in the image only with bMuteInImage.
    void vTakePreset(uint32_t ulPreset, bool bMuteInImage);
    // EQ band 0 to 15, 16 the high-pass or 17 the low-pass of an output of the current image; null otherwise.
    CFilterObj* pcGetFilterObj(uint32_t ulOutput, uint32_t ulIndex);
    // The top of the limiter threshold range, in 1/100 dB.
    static int32_t lGetMaxLevel() { return 2200; }
    bool bIsNetworkEditEnabled() const { return m_bNetworkEditEnabled; }
    // Whether output ulOther is in output ulOutput's link group, the output itself always; false outside the
    // sixteen.
    bool bIsOutputLinked(uint32_t ulOutput, uint32_t ulOther) const;
    // Presets, by index from 0 (the 30 offered). Recall asks the unit to recall a stored preset and applies it.
    void vRecallPreset(uint32_t ulPreset) override;
    // The recall of the panel's buttons: as vRecallPreset, but the outputs are muted through the dispatcher so
    // that the panels and linked devices follow, and "Bypass All EQ" ends on every output.
    void vRecallPresetFromPanel(uint32_t ulPreset) override;
    // Stores the current settings as the preset, keeping its name and (when stored) its recall flags.
    void vStorePreset(uint32_t ulPreset) override;
    // Empties the preset, which takes its default name again; the current preset ends when it was this one.
    void vDeletePreset(uint32_t ulPreset) override;
    // A preset's new name, at most 63 bytes, for the copy and the unit.
    void vRenamePreset(uint32_t ulPreset, const CXPString& strName);
    // Ticks (bOn) or clears a recall option of a stored preset.
    void vSetPresetRecallFlag(uint32_t ulPreset, uint32_t ulOption, bool bOn);
    // The current settings back to their defaults with every output muted, sent to the unit.
    void vResetSettings() override;
    // Queues the output names with the naming byte, then the link masks.
    void vSendChannelNames();
    // The unit identifies itself.
    void vFlashID() override;
    // The edited network settings become the unit's: refused with a message when the static address is taken by
    // another device or one of this computer's interfaces.
    void vApplyNetworkEdit();
    // The System page's information lines, each ended by a line feed: serial number (an empty line when the unit
    // has none), MAC, sample rate, firmware version and the message error count.
    CXPString strGetDeviceInfoText() const;
    // The wall-panel pages' targets: stored presets, and the output gains (object 0) and network matrix
    // crosspoints (object 12, index the network input) as gains and mutes. Selector 1 lists the output gains, 2 the
    // crosspoints, 0 both. Descriptions give the device name, " - " and the point's names, or "Invalid ..." for a
    // preset not stored or a point the device does not have.
    CXPString strGetPresetDescription(uint32_t ulPreset) override;
    void vGetPresetList(std::vector<CPresetTarget>& vTargets) override;
    CXPString strGetGainDescription(uint32_t ulChannel, uint32_t ulIndex, uint32_t ulObject) override;
    void vGetGainList(std::vector<CGainTarget>& vTargets, uint32_t ulSelector) override;
    CXPString strGetMuteDescription(uint32_t ulChannel, uint32_t ulIndex, uint32_t ulObject) override;
    void vGetMuteList(std::vector<CMuteTarget>& vTargets) override;
    // Whether the preset (from 0) is stored; false beyond the 30 offered.
    bool bIsPresetValid(uint32_t ulPreset) const;
    bool bIsPresetStored(uint32_t ulPreset) const override { return bIsPresetValid(ulPreset); }
    // The preset's name, stored or not; empty beyond the 30 offered.
    CXPString strGetPresetName(uint32_t ulPreset) const;

    // Settings files. Every reader reads the whole file into a copy first: a cut, damaged or unknown file is
    // refused with a message and changes nothing. Loaded settings are queued to the unit. Every writer replaces
    // the file whole or not at all, and answers false when it could not (the old file is then kept).
    // Library: the 30 presets with the 100 stored flags. True when presets were loaded and sent.
    bool vWriteLibraryFile(const std::wstring& strPath);
    bool bReadLibraryFile(const std::wstring& strPath);
    // Preset: the current settings.
    bool vWritePresetFile(const std::wstring& strPath);
    void vReadPresetFile(const std::wstring& strPath);
    // Locked preset: settings with lock bytes set, behind a password kept in its stored (Base64) form. Read
    // without the password the locks stay; read with it (asked for here) they are removed.
    void vReadLockedPresetFile(const std::wstring& strPath);
    bool bLoadTarskLockedPresetFile(const std::wstring& strPath);
    // Output channel (0 to 15): gain, delay, limiter, EQ bands, crossover and EQ gain. Read into every output
    // linked with it; a file of version 1 has no EQ gain and leaves it as it was.
    bool vWriteOutputChannelFile(uint32_t ulOutput, const std::wstring& strPath);
    void vReadOutputChannelFile(uint32_t ulOutput, const std::wstring& strPath);

    // The gains of the outputs and the matrix, for the wall panels of the document.
    void vReportGainsToWallPanels();
    static uint32_t ulGetDefaultBandFrequency(uint32_t ulBand);
    // Brings an image and its memory information to the defaults and names the settings.
    void vInitSettings(TarskProcObjs& cProcObjs, TarskDeviceMemoryInfo& cMemoryInfo, const std::string& strName) const;
    void vInitImage(TarskProcObjs& cProcObjs) const;
    void vInitMemoryInfo(TarskDeviceMemoryInfo& cMemoryInfo, const std::string& strName) const;
    static void vInitNetworkInputNames(std::array<std::string, NUM_NETWORK_INPUTS>& astrNames);
    // One settings section (0 to 9) or the memory information (125) of the current settings (preset number 0)
    // or a stored preset (1 to 30); null for anything else.
    std::unique_ptr<CCommsMessage> pcBuildPresetDataMessage(uint32_t ulPreset, uint32_t ulSection) const;
    // The image of a preset number: 0 the current settings, 1 to 100 the presets.
    const TarskProcObjs& cGetImage(uint32_t ulPreset) const;
    const TarskDeviceMemoryInfo& cGetMemoryInfo(uint32_t ulPreset) const;
    const CXPImage& cGetLogo() const { return m_cLogo; }

    // Set while settings from the unit or a preset recall are applied: those edits leave the preset's mark alone.
    bool m_bSuppressPresetModified = false;
    CPresetMemoryInfo<TarskDeviceMemoryInfo, NUM_PRESETS> m_acPresetMemoryInfo;
    std::array<uint8_t, NUM_PRESETS> m_abPresetValid{};
    CPresetImages<TarskProcObjs, NUM_PRESETS> m_cPresetImages;
    std::array<uint8_t, DEVICE_STATUS_BYTES> m_cDeviceStatus{};
    std::array<std::string, NUM_NETWORK_INPUTS> m_astrNetworkInputNames;
    // Per output: "Bypass All EQ" is on, and the bands it bypassed (bit b = band b).
    std::array<uint8_t, NUM_OUTPUTS> m_aucOutputState{};
    std::array<uint32_t, NUM_OUTPUTS> m_aulOutputMasks{};
    uint32_t m_ulMeterStatus = 0;
    bool m_bNetworkEditEnabled = false;
    TarskDeviceInfo m_cNetworkEdit{};

    // The memory information another device's settings bring: all but the sample rate and the naming byte.
    static void vTakeMemoryInfo(TarskDeviceMemoryInfo& cTarget, const TarskDeviceMemoryInfo& cSource);

private:
    // What a device or channel link of another device copies from this one.
    using LinkCopySource =
        CLinkCopySource<CTarskDevice, &CTarskDevice::m_aucOutputState, &CTarskDevice::m_aulOutputMasks>;
    bool bReadLockedPresetFile(const std::wstring& strPath, CXPString& strStoredPassword, TarskDeviceMemoryInfo& cInfo,
                               TarskProcObjs& cImage) const;
    CXPString strDescribePoint(uint32_t ulChannel, uint32_t ulIndex, uint32_t ulObject, const char* pchInvalid);
    // The output blocks of a copy from another image, but the categories the link flags leave out.
    void vCopyOutputFrom(const TarskProcObjs& cSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulLinkFlags);
    void vCopyOutputEQFrom(const TarskProcObjs& cSource, uint32_t ulFrom, uint32_t ulTo);
    // Queues the four output sections of the current settings; the caller holds the device mutex.
    void vQueueOutputSections();
    // Takes the settings as the current ones, queues them whole and redraws the panel; no preset is current.
    void vLoadCurrentSettings(const TarskDeviceMemoryInfo& cInfo, const TarskProcObjs& cImage);
    // The restriction flags that guard the binding's category: its edit flag, with bWithView its view flag too; 0
    // for what no flag guards.
    static uint32_t ulGetRestrictionBits(const CControlBinding& cBinding, bool bWithView);
    // The block of the current image that an output edit addresses, or null.
    CProcObj* pcGetBlock(const CControlBinding& cBinding) override;
    // The edit on its output and the outputs linked with it; the message for the unit, if any.
    std::unique_ptr<CCommsMessage> pcApplyLinkedEdit(const CControlMessage& cMessage, bool bSend, bool bRefused);
    void vToggleBypassAllEQ(const CControlMessage& cMessage);
    // A device command (channel -1); the caller holds the device mutex.
    void vRunFamilyCommand(EDeviceCommand eCommand, const CControlMessage& cMessage) override;
    CCommandOptions cGetCommandOptions() override;
    // No Tarsk model offers the front-panel recall box; the word keeps what the unit reported for it.
    CLockOptions cGetLockOptions() const override;
    uint32_t ulGetLockWord() const override { return m_cDeviceInfo.ulLockWord; }
    uint32_t ulGetRestrictionFlags() const override { return m_cDeviceInfo.ulRestrictionFlags; }
    void vKeepLock(uint32_t ulLockWord, uint32_t ulRestrictionFlags) override;
    // The master model's locked unit shows its preset page, and its System page once unlocked.
    void vLockChanged(bool bLocked, uint32_t ulRestrictionFlags) override;
    // The work on the panel, then the panel redraws whole at once.
    void vRedrawPanelAfter(std::function<void(CTarskControlPanel&)> fnWork);
    void vRedrawBuiltPanelAfter(std::function<void(CTarskControlPanel&)> fnWork);
    CDeviceValueOptions cGetDeviceValueOptions() override;
    CControlMessage cGetDeviceValue(const CControlMessage& cQuery) override;
    // The requests of a complete read: device information, current memory information and sections, mode
    // bytes, preset directory, network input names.
    void vQueueSettingsRead() override;
    // The memory information and sections of a settings set, in order.
    void vQueueSettingsSet(uint32_t ulPreset) override;
    // The network input names, after the presets.
    void vQueueAfterSettingsSend() override;
    // The 100 preset flags (30 sent), the ten sections.
    CPresetLayout cGetPresetLayout() override;
    bool bShowSendProgress(uint32_t ulPercent) override;
    void vTakeUnitMemoryInfo(uint32_t ulSet, const uint8_t* pchInfo) override;
    void vTakePresetSection(uint32_t ulPreset, uint32_t ulSection, const CSectionBlockReader& cRead) override;
    // The unit's information, meters, preset changes at the unit, current-settings sections, mode bytes and names.
    void vHandleUnitMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    void vQueueNetworkNameRequests();
    CUnitMessageOptions cGetUnitMessageOptions() override;
    void vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    std::vector<CControlMessage> cReadMeters(const uint8_t* pchPayload) override;
    CPresetReplyOptions cGetPresetReplyOptions() override;
    void vHandleNetworkNames(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // The current-settings section and the mode bytes, applied through the dispatcher.
    void vHandleCurrentSection(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    void vHandleModeBytes(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    // A network input's gain and an output's EQ gain, in the line about a held block.
    std::string strDescribeHeldBlock(const CProcObj& cBlock, const CControlBinding& cBinding) override;
    // A wall panel's action: the entries naming this unit change the copy through the dispatcher.
    void vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    // The panel shows its page again and redraws; the system page only when it is the one shown.
    void vRefreshPanel() override;
    // A new editor shows the global EQ as the device does; the preset-page model's, locked, opens on its locked
    // page.
    void vReflectOnNewPanel(CTarskControlPanel& cPanel) override;
    // A recalled snapshot or preset ends "Bypass All EQ" and keeps no bands it bypassed; the EQ curves are computed
    // afresh.
    void vEndOldSettings() override;
    void vShowRecalledSnapshot() override;
    void vRefreshSystemPage() override;

    CXPImage m_cLogo;
    // One image for every Tarsk device, freed with the last of them.
    std::shared_ptr<const CXPImage> m_pcWarningIcon;
    // The one model whose locked unit shows a page of preset buttons instead of asking for its PIN.
    static constexpr uint32_t PRESET_PAGE_MODEL = 507;
};

extern template class CDSPFamilyDevice<CTarskDevice, CTarskControlPanel, TarskDeviceInfo, TarskSettings>;
