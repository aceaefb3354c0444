#pragma once

#include "devices/CDSPFamilyDevice.h"
#include "devices/CRoutingWizardTarget.h"
#include "devices/ChannelMenuTags.h"
#include "devices/RavProcObjs.h"
#include "devices/SettingsCopy.h"
#include "devices/XoverInfo.h"
#include "devices/rav/RavDeviceInfo.h"
#include "devices/rav/RavDeviceMemoryInfo.h"
#include "drawing/CXPImage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CRavControlPanel;
using RavSettings = CFamilySettings<RavProcObjs, RavDeviceMemoryInfo, vSerialiseRavDeviceMemoryInfo>;

// A Rav processor: four inputs, six or eight outputs, twelve channel slots, a 4 x 8 mix matrix. It holds the
// application's whole copy of one unit: the device information, the current settings image with its memory
// information, and 100 presets (an image and a memory-information record each; the application offers 30).
class CRavDevice : public CDSPFamilyDevice<CRavDevice, CRavControlPanel, RavDeviceInfo, RavSettings>,
                   public CRoutingWizardTarget,
                   public ChannelMenuTags
{
public:
    static constexpr uint32_t NUM_INPUTS = RavProcObjs::NUM_INPUTS;
    static constexpr uint32_t MAX_OUTPUTS = RavProcObjs::NUM_OUTPUTS;
    static constexpr uint32_t NUM_PRESETS = 100;
    // Presets the application offers, stores in documents and sends to the unit.
    static constexpr uint32_t NUM_USER_PRESETS = 30;

    // Object codes of channel parameters beyond those every family shares (see CDSPFamilyDevice).
    static constexpr int32_t OBJECT_GAIN_REDUCTION_METER = 10;
    // Filter indexes beyond the EQ bands.
    static constexpr int32_t FILTER_INPUT_HIGH_PASS = 6;
    static constexpr int32_t FILTER_CROSSOVER_HIGH_PASS = 8;
    static constexpr int32_t FILTER_CROSSOVER_LOW_PASS = 9;
    // Channel commands (object code -1).
    static constexpr int32_t COMMAND_BYPASS_ALL_EQ = 33;
    static constexpr int32_t COMMAND_RESET_EQ = 34;

    // Settings sections of one settings set as the unit takes them.
    static constexpr uint32_t SECTION_INPUTS = 0;
    static constexpr uint32_t SECTION_OUTPUTS_1_TO_4 = 1;
    static constexpr uint32_t SECTION_OUTPUTS_5_TO_8 = 2;
    static constexpr uint32_t SECTION_OUTPUT_LEVELS = 3;
    static constexpr uint32_t SECTION_MEMORY_INFO = 125;
    static constexpr std::array<uint32_t, 4> RAV_SECTIONS = {SECTION_INPUTS, SECTION_OUTPUTS_1_TO_4,
                                                             SECTION_OUTPUTS_5_TO_8, SECTION_OUTPUT_LEVELS};
    static constexpr uint32_t SECTION_TIMEOUT_MS = 50;

    // The model is the type code's; name and MAC as given. The device builds its default settings and presets;
    // its control panel waits until it is first asked for.
    CRavDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
               const MACAddress& cMACAddress);

    // The document form: the device header, then version 1, the device information, the current image and
    // memory information, and each stored preset of the first 30 with its index. Loading accepts only version
    // 1; a preset index beyond the 100 presets is read and dropped.
    void vSerialise(CXPArchive& cArchive) override;
    // Applies a channel record of the unit through the dispatcher without sending anything back; true only for a
    // whole channel record. A record shorter than its layout is ignored.
    bool bTakeChannelRecord(const CCommsMessage& cMessage) override;
    // The answers to the preset information, preset data and section-write requests.
    bool bIsAnswerOnly(const CCommsRecord& cRecord) override;
    // Four inputs and the model's six or eight outputs.
    static CModelChannels cModelChannelsOf(uint32_t ulDeviceType);
    // The rack row: the brand's background, logo, name, model title and the status lamp (red offline, green
    // online, yellow with a firmware update and the warning icon beside it).
    void vDrawRackRow(CGraphicsContext& cContext, const CXPRect& cTile) override;
    // The system-monitor area from its top-left corner: the meters, then unless bMetersOnly the dB scale, the
    // name and the online frame. trunc(channels x 1.5 + 6) x 8 + 10 wide, 140 high; without a context it only
    // measures.
    uint32_t ulDrawSysMonChannels(CGraphicsContext* pcContext, bool bMetersOnly, const CXPPoint& cCorner) override;
    // One bar per channel: inputs from 0 dB down 40 dB, outputs from their limiter threshold; the rectangle the
    // bars cover.
    CXPRect vDrawSysMonMeters(CGraphicsContext& cContext, const CXPRect& cArea) override;
    // The meter bars' rectangle inside the device's place in the monitor.
    CXPRect cGetSysMonTileRect(const CXPRect& cBounds) override;
    // A channel's level in dB; -200 offline or beyond the model's channels.
    float fGetChannelMeterLevel(uint32_t ulChannel);
    // The level, and whether it is above -1 dB.
    bool bGetChannelMeterLevel(uint32_t ulChannel, float& fLevel) override;
    // Names every channel after the current routing mode and sends the names; an unknown mode changes nothing.
    void vAutoRenameChannels() override;
    // Going offline also redraws the control panel when it is open.
    void vGoOffline() override;

    // Applies one edit of a channel parameter to the settings copy and its linked channels, refusing what the
    // lock restrictions forbid when bSend is set, and queues the unit's message when bSend is set and the core
    // is online. Indexes outside the settings image change nothing.
    void vSetParameter(const CControlMessage& cMessage, bool bSend, bool bNoRepeat) override;
    bool bIsParameterEnabled(const CControlMessage& cQuery) override;
    uint32_t ulGetDeviceFamily() override { return 1; }
    uint32_t ulGetLinkFlags(const CControlMessage& cMessage) override;
    // Sets (non-zero) or clears the changed-since mark of the current preset. Setting it needs a current preset
    // and no settings being applied from the unit; the open panels then redraw the preset display.
    void vSetPresetModified(uint32_t ulModified) override;
    // Resets the EQ bands of the channel and of the channels linked with it (unlocked bands only) and queues
    // the sections that hold them.
    virtual void vResetChannelPEQ(uint32_t ulChannel);

    // Whether two channels of one group (inputs, or outputs) are linked, a channel with itself always; false for a
    // mixed or unknown pair.
    bool bIsChannelLinked(uint32_t ulChannel, uint32_t ulOther) const;
    // Whether the locked unit's restricted panel withholds view n of the restriction word (bits 0 to 31).
    bool bIsViewRestricted(uint32_t ulBit) const { return ulBit < 32 && bIsRestricted(1u << ulBit); }
    // Both the input and the output EQ views, or both DEQ views, are withheld.
    bool bIsEQViewRestricted() const { return bIsRestricted(1u << 3) && bIsRestricted(1u << 15); }
    bool bIsDEQViewRestricted() const { return bIsRestricted(1u << 5) && bIsRestricted(1u << 17); }
    // Models whose input pairs, or output pairs, switch between analogue and AES.
    bool bHasInputModeSelect() const;
    bool bHasOutputModeSelect() const;
    // The System page's information lines, each ended by a line feed: the serial number only when the unit
    // reported one, the message error count only from firmware 0.6.0.303 on.
    CXPString strGetDeviceInfoText() const;

    // What a wall panel may act on: the stored presets of the 100 rows, and the channel gains and mutes with the
    // mix crosspoints (see CDSPDevice::vAppendMixGainTargets for the selections). Rows, channels and sources
    // outside the device are described with empty names or as invalid, never read.
    CXPString strGetPresetDescription(uint32_t ulRow) override;
    void vGetPresetList(std::vector<CPresetTarget>& vTargets) override;
    void vGetGainList(std::vector<CGainTarget>& vTargets, uint32_t ulSelection) override;
    void vGetMuteList(std::vector<CMuteTarget>& vTargets) override;
    // Tops of the level ranges the panel's graphs draw, in 1/100 dB.
    int32_t lGetMaxDEQLevel() const;
    int32_t lGetMaxInputLevel() const;
    int32_t lGetMaxLevel() const;
    // One settings section of the current settings (preset 0) or a stored preset (1 to 30); null for a section
    // other than 0 to 3 and 125, or a preset beyond 30.
    std::unique_ptr<CCommsMessage> pcBuildPresetDataMessage(uint32_t ulPreset, uint32_t ulSection) const;
    // Queues the channel names, the routing mode and the link masks of the current settings.
    void vSendChannelNamesAndLinks();
    // The routing wizard's result: mode 0 to 7, sixteen link bytes (inputs A to D, then outputs 1 to 8), the
    // crossover with whether to apply it, and whether to reset the processing to its defaults first.
    void vApplyRoutingWizardSettings(uint32_t ulRoutingMode, const LinkBytes& aucLinks, const XoverInfo& cXover,
                                     bool bApplyXover, bool bResetToDefault) override;
    // The wizard offers four inputs, the model's outputs (six on lettered models, with the modes meant for them)
    // and the 48 dB crossover types at 48 kHz.
    RoutingWizardState cReadRoutingWizardState() override;
    // Copies one channel's processing (gain, delay, meter reading, EQ, filters, dynamic EQ and compressor or
    // limiter) onto another of its kind inside the current settings; crosspoints and names stay. Sends nothing;
    // the caller holds the device mutex.
    void vCopyChannelProcessing(uint32_t ulFrom, uint32_t ulTo);
    void vRunRoutingWizard() override;

    // Presets, by index from 0. Recall asks the unit to recall a stored preset and applies it to the copy.
    void vRecallPreset(uint32_t ulIndex) override;
    // The copy's part of a recall, also for a recall the unit reports: the preset's image and memory
    // information as its recall flags allow, the outputs muted unless the flags keep their mutes. Nothing for a
    // preset that is not stored.
    void vApplyPresetRecall(uint32_t ulIndex) override;
    // The recall of the "Recall" button: as above, but the outputs are muted through the dispatcher, so that the
    // open panels and the linked devices follow.
    void vRecallPresetFromPanel(uint32_t ulIndex) override;
    // The index of the last recalled or stored preset; none for a number beyond the presets, as a unit may report.
    uint32_t ulGetCurrentPreset() override;
    // Stores the current settings as the preset (one of the 30 offered), keeping its name and recall flags, and
    // sends them to the unit.
    void vStorePreset(uint32_t ulIndex) override;
    void vDeletePreset(uint32_t ulIndex) override;
    // A stored preset's new name, at most 63 characters, for the copy and the unit.
    void vRenamePreset(uint32_t ulIndex, const CXPString& strName);
    // Kinds 0 to 3 are ticked when their bit is clear, kind 4 when set; only for a stored preset.
    void vSetPresetRecallFlag(uint32_t ulIndex, uint32_t ulKind, uint32_t ulValue);
    // 48000 Hz becomes 96000, anything else 48000; the unit and the panel are told.
    void vToggleSampleRate() override;
    // The current settings back to the model's defaults with every output muted, sent to the unit.
    void vResetSettings() override;
    // The unit identifies itself.
    void vSendFlashId();
    void vFlashID() override { vSendFlashId(); }

    // Starts uploading a firmware image whose path names the family ("Rav"). False, after telling the user,
    // for another family's file or one that cannot be read; false while an upload runs.
    bool vStartFirmwareUpgrade(const std::wstring& strPath) override;
    uint32_t ulGetFirmwareVersion() override;
    // The unit reported a version older than the newest Rav image the core found.
    bool bIsFirmwareUpdateAvailable() override;
    // After the firmware dialog: the newest image's version becomes the unit's, once an upload has completed.
    void vApplyFolderFirmwareVersion();
    void vConnectionLost() override;
    // Hands the channel and matrix gains to the wall panels of the document.
    void vReportGainsToWallPanels();
    // The filter of the current image at an index of the channel's filter table; null outside it.
    CFilterObj* pcGetFilterObj(uint32_t ulChannel, uint32_t ulIndex);
    // Dynamic-EQ band 0 or 1 of the channel; null otherwise.
    CDEQObj* pcGetDEQBand(uint32_t ulChannel, uint32_t ulBand);
    const CXPImage& cGetLogo() const { return m_cLogo; }

    // Settings files. Every reader reads the whole file into a copy first: a cut, damaged or unknown file is
    // refused with a message and changes nothing. Loaded settings are queued to the unit. Every writer replaces
    // the file whole or not at all, and answers false when it could not (the old file is then kept); settings a
    // reader would refuse, a value out of its block's range, are not written.
    // Library: presets 1 to 30 with the 100 stored flags. True when presets were loaded and sent.
    bool vWriteLibraryFile(const std::wstring& strPath);
    bool bReadLibraryFile(const std::wstring& strPath);
    // Preset: the current settings.
    bool vWritePresetFile(const std::wstring& strPath);
    void vReadPresetFile(const std::wstring& strPath);
    // Locked preset: settings with lock bytes set, behind a password kept in its stored (Base64) form. Read
    // without the password the locks stay; read with it (asked for here) they are removed.
    bool vWriteLockedPresetFile(const std::wstring& strPath, const RavProcObjs& cImage,
                                const RavDeviceMemoryInfo& cInfo, const CXPString& strPassword);
    void vReadLockedPresetFile(const std::wstring& strPath);
    bool bLoadRavLockedPresetFile(const std::wstring& strPath);
    // Output channel (4 to 11): its gain, delay, limiter, EQ, crossover and dynamic EQ. Read into every output
    // linked with the channel.
    bool vWriteOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath);
    void vReadOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath);

    // The channel menu's entries the Rav adds to the shared ones (ChannelMenuTags).
    static constexpr uint32_t MENU_PASTE_OUTPUT_DEQ = 12;
    static constexpr uint32_t MENU_PASTE_MOK_OUTPUT = 13;
    // The menu of copy, paste and output-file commands for the channel; the point is not used.
    void vShowChannelContextMenu(uint32_t ulChannel, const CXPPoint& cPoint);
    // Copies into the core's clipboard, or pastes from it into the channel and the channels linked with it (the
    // whole device for a device paste), straight into the settings, without undo; the changed sections are
    // queued to the unit. A command that does not fit the channel or the clipboard does nothing.
    void vPasteSettings(uint32_t ulCommand, uint32_t ulChannel) override;
    // A device or channel joining a link takes the first member's settings but the categories the word leaves
    // out. A source of another family is refused.
    void vCopyDeviceSettings(CDevice* pcSource, uint32_t ulCategoryWord) override;
    void vCopyChannelSettings(CDevice* pcSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulCategoryWord) override;

    // Set while settings reported by the unit are applied: those edits leave the preset's mark alone.
    bool m_bApplyingDeviceSettings = false;
    std::array<RavDeviceMemoryInfo, NUM_PRESETS> m_acPresetMemoryInfo{};
    std::array<uint8_t, NUM_PRESETS> m_abPresetStored{};
    // The image of a preset (index from 0); one never written reads as the default image of its preset.
    const RavProcObjs& cGetPresetImage(uint32_t ulPreset) const;
    // The image of a preset to be written, made from the default the first time.
    RavProcObjs& cEditPresetImage(uint32_t ulPreset);
    std::array<uint8_t, 60> m_cDeviceStatus{};
    // Per channel: "Bypass All EQ" is on, and the bands it bypassed (bit b = band b).
    std::array<uint8_t, MAX_CHANNELS> m_abEQBypassActive{};
    std::array<uint32_t, MAX_CHANNELS> m_aulSavedBandStates{};
    uint32_t m_ulMeterStatus = 0;

private:
    // What a device or channel link of another device copies from this one.
    using LinkCopySource =
        CLinkCopySource<CRavDevice, &CRavDevice::m_abEQBypassActive, &CRavDevice::m_aulSavedBandStates>;
    struct OutputChannelBlocks;
    // The records a settings file is read into: the model's defaults, named "Name", at 96 kHz.
    void vPrepareScratch(RavProcObjs& cImage, RavDeviceMemoryInfo& cInfo) const;
    bool bReadLockedPresetFile(const std::wstring& strPath, CXPString& strStoredPassword, RavDeviceMemoryInfo& cInfo,
                               RavProcObjs& cImage) const;
    // Takes the settings as the current ones, queues them whole and redraws the panel; no preset is current.
    void vLoadCurrentSettings(const RavDeviceMemoryInfo& cInfo, const RavProcObjs& cImage);
    // At 96 kHz the unit takes no crossover slope above 108 (high-pass) and 208 (low-pass): steeper ones on the
    // output are brought down through the dispatcher.
    void vLimitSlopesAt96k(uint32_t ulOutput);
    // After the current settings were replaced: the panel's graphs compute afresh, it shows its page again and
    // redraws whole, at once.
    void vRedrawWholePanel();
    // The copy's part of a recall; the outputs muted in the image when bMuteInImage is set. Whether the recall
    // flags mute the outputs; false for a preset that is not stored.
    bool bTakePreset(uint32_t ulIndex, bool bMuteInImage);
    // The lowest channel of each link group hands its processing to the others of the group.
    void vCopyToLinkedChannels();
    // A query of one parameter of the channel.
    CControlMessage cQuery(uint32_t ulChannel, int32_t lObject, int32_t lParameter) const;
    // The channel and the channels of its kind linked with it.
    std::vector<uint32_t> vecPasteTargets(uint32_t ulChannel) const;
    void vPasteDevice();
    void vPasteChannel(uint32_t ulCommand, uint32_t ulChannel);

    // Brings an image and its memory information to the model's defaults.
    void vSetDefaultSettings(RavProcObjs& cProcObjs, RavDeviceMemoryInfo& cMemoryInfo, const char* pchName) const;
    void vSetDefaultImage(RavProcObjs& cProcObjs) const;
    void vSetDefaultMemoryInfo(RavDeviceMemoryInfo& cMemoryInfo, const char* pchName) const;
    int32_t lGetDefaultLevelOffset() const;
    uint32_t ulGetDefaultSampleRate() const;

    // The block of the current image that a channel edit addresses, or null.
    CProcObj* pcGetBlock(const CControlBinding& cBinding) override;
    static bool bIsInput(uint32_t ulChannel) { return ulChannel < NUM_INPUTS; }
    // The edit and view flags that guard a channel edit on the channel.
    static uint32_t ulGetRestrictionFlags(const CControlBinding& cBinding, uint32_t ulChannel);

    // The edit on its channel and the channels linked with it; the message for the unit, if any.
    std::unique_ptr<CCommsMessage> pcApplyLinkedEdit(const CControlMessage& cMessage, bool bSend);
    std::unique_ptr<CCommsMessage> pcApplyMatrixEdit(const CControlMessage& cMessage, CProcObj& cCrosspoint,
                                                     bool bSend);
    void vToggleBypassAllEQ(const CControlMessage& cMessage);
    // A channel's link group, EQ band counts and bands, for the group-wide EQ commands.
    std::function<bool(uint32_t)> fnEditedWith(uint32_t ulChannel) const;
    std::function<uint32_t(uint32_t)> fnBandsOf() const;
    FnBand fnBandOf();
    // With automatic limiter timing on, the output's limiter takes its attack from its crossover high-pass
    // (0 while that is bypassed). A bypass edit names the new bypass state; otherwise the filter's is read.
    void vCoupleCrossoverToLimiter(int32_t lTarget, uint32_t ulOutput, bool bSend, std::optional<bool> bBypassEdit);
    void vPassAutoTimingToLinkedLimiters(const CControlMessage& cMessage);
    CDeviceValueOptions cGetDeviceValueOptions() override;
    // A device command (channel -1); the caller holds the device mutex.
    CCommandOptions cGetCommandOptions() override;
    void vRunFirmwareUpgrade() override;
    bool bIsPresetStored(uint32_t ulPreset) const override
    {
        return ulPreset < NUM_PRESETS && m_abPresetStored[ulPreset] != 0;
    }
    void vQueueDeviceMessage(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload,
                             uint32_t ulTimeout = CCommsMessage::DEFAULT_TIMEOUT_MS);
    // The panels show the current preset's name again.
    void vShowCurrentPresetName();
    void vLayOutPanelAgain();
    // The lock word holds the PIN in its low 16 bits and the lock mode above; only model 201 offers the
    // front-panel recall box.
    CLockOptions cGetLockOptions() const override;
    uint32_t ulGetLockWord() const override;
    uint32_t ulGetRestrictionFlags() const override { return m_cDeviceInfo.ulLockFlags; }
    void vKeepLock(uint32_t ulLockWord, uint32_t ulRestrictionFlags) override;
    void vLockChanged(bool bLocked, uint32_t ulRestrictionFlags) override;
    // The requests of a complete read: device information, current memory information, every channel's
    // record, the preset directory.
    void vQueueSettingsRead() override;
    // False for locked settings that the unit's firmware does not take.
    bool bCanTakeDocument() override;
    // The memory information and the four sections of a settings set.
    void vQueueSettingsSet(uint32_t ulPreset) override;
    // The 100 presets (30 sent) and their four sections.
    CPresetLayout cGetPresetLayout() override;
    // A library load's progress window, when one is open; the line of each confirmation prints in any case.
    bool bShowSendProgress(uint32_t ulPercent) override;
    // Firmware without locks has the locks of the current settings cleared.
    void vPresetDirectoryArrived() override;
    void vTakeUnitMemoryInfo(uint32_t ulSet, const uint8_t* pchInfo) override;
    void vTakePresetSection(uint32_t ulPreset, uint32_t ulSection, const CSectionBlockReader& cRead) override;
    // The unit's wall-panel reports; the messages every family answers alike go to the shared handling first.
    void vHandleUnitMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    // The status and calibration answers also go to the windows that show them.
    CUnitMessageOptions cGetUnitMessageOptions() override;
    // A new AES setup or lock from the unit shows the editor's page again, whichever page it is.
    void vRefreshSystemPage() override;
    void vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    std::vector<CControlMessage> cReadMeters(const uint8_t* pchPayload) override;
    // The upload's progress, on the firmware dialog's bar too.
    void vReportFirmwareProgress(uint32_t ulValue) override;
    // Gains (136) or mutes (139) reported for the wall panels: applied when type code and MAC are this unit's.
    void vHandleWallPanelReport(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // Preset recall, gain change, routing change and source select items of a wall panel, for the entries naming
    // this unit.
    void vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    // The panel shows its page again and redraws, through the main-thread queue.
    void vRefreshPanel() override;
    // A new editor shows the global EQ as the device does.
    void vReflectOnNewPanel(CRavControlPanel& cPanel) override;
    // A recalled snapshot or preset ends "Bypass All EQ" and keeps no bands it bypassed.
    void vEndOldSettings() override;
    // Queues the current settings' sections, in order.
    void vQueueCurrentSections(std::initializer_list<uint32_t> cSections);

    // Images only of the presets written so far: most presets of most units are empty, and a full set of
    // images would cost about a megabyte per device.
    std::array<std::unique_ptr<RavProcObjs>, NUM_PRESETS> m_apcPresetImages;
    // What an unwritten preset the application offers reads as: the model's default settings.
    std::unique_ptr<const RavProcObjs> m_pcDefaultPresetImage;

    // Set by the unit's finish reply, taken by the version update after the dialog.
    // Brand logo of the rack tile, and the notice of an available firmware update beside its lamp.
    CXPImage m_cLogo;
    CXPImage m_cWarningIcon{"WarningIcon"};
};

extern template class CDSPFamilyDevice<CRavDevice, CRavControlPanel, RavDeviceInfo, RavSettings>;
