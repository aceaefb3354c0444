#pragma once

#include "devices/CDSPFamilyDevice.h"
#include "devices/HulProcObjs.h"
#include "devices/PresetImages.h"
#include "devices/hul/HulDeviceInfo.h"
#include "devices/hul/HulDeviceMemoryInfo.h"
#include "drawing/CXPImage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHulControlPanel;
using HulSettings = CFamilySettings<HulProcObjs, HulDeviceMemoryInfo, vSerialiseHulDeviceMemoryInfo>;
struct CFirmwareRecord;
struct CHulClipboard;

// A Hul processor: two inputs, two or four outputs, a 2 x 2 or 2 x 4 matrix, input compressors, dynamic EQ and
// output limiters with a clip stage. It holds the application's whole copy of one unit: the device information,
// the current settings image with its memory information and 25 presets (50 named slots; the unit uses the
// first 25).
class CHulDevice : public CDSPFamilyDevice<CHulDevice, CHulControlPanel, HulDeviceInfo, HulSettings>
{
public:
    static constexpr uint32_t NUM_PRESET_SLOTS = 50;
    // Slots the unit stores, the document keeps and synchronisation exchanges.
    static constexpr uint32_t NUM_DEVICE_PRESETS = 25;

    // Object codes of channel parameters beyond those every family shares (see CDSPFamilyDevice).
    static constexpr int32_t OBJECT_MATRIX_GAIN = 1;
    // Filter indexes beyond the EQ bands.
    static constexpr int32_t FILTER_INPUT_HIGH_PASS = 6;
    static constexpr int32_t FILTER_OUTPUT_HIGH_PASS = 8;
    static constexpr int32_t FILTER_OUTPUT_LOW_PASS = 9;

    // Settings sections of one settings set as the unit takes them; 125 stands for the memory information.
    static constexpr uint32_t SECTION_INPUTS = 0;
    static constexpr uint32_t SECTION_OUTPUTS = 1;
    static constexpr uint32_t SECTION_MEMORY_INFO = 125;
    static constexpr std::array<uint32_t, 2> HUL_SECTIONS = {SECTION_INPUTS, SECTION_OUTPUTS};
    static constexpr uint32_t SECTION_TIMEOUT_MS = 100;

    // Entries of the channel menu, the tags vPasteSettings takes.
    enum EHulMenu : uint32_t
    {
        HUL_MENU_LOAD_OUTPUT_CHANNEL = 1,
        HUL_MENU_SAVE_OUTPUT_CHANNEL = 2,
        HUL_MENU_COPY_INPUT_CHANNEL = 3,
        HUL_MENU_COPY_OUTPUT_CHANNEL = 4,
        HUL_MENU_COPY_DEVICE = 5,
        HUL_MENU_PASTE_INPUT_CHANNEL = 6,
        HUL_MENU_PASTE_OUTPUT_CHANNEL = 7,
        HUL_MENU_PASTE_DEVICE = 8,
        HUL_MENU_PASTE_INPUT_CHANNEL_EQ = 9,
        HUL_MENU_PASTE_OUTPUT_CHANNEL_EQ = 10
    };

    CHulDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
               const MACAddress& cMACAddress);
    ~CHulDevice() override;

    // The document form: the device header, then version 1, the device information, the current image and
    // memory information, and each present preset of the first 25 with its slot. Loading accepts only
    // version 1, holds every image to its ranges; a slot beyond the 25 ends the presets' reading.
    void vSerialise(CXPArchive& cArchive) override;
    // The Hul keeps no snapshots.
    static constexpr bool TAKES_SNAPSHOTS = false;
    // Two inputs and the model's two or four outputs.
    static CModelChannels cModelChannelsOf(uint32_t ulDeviceType);
    // Applies a channel record of the unit through the dispatcher without sending anything back, and takes its two
    // dynamic-EQ blocks into the copy held to their ranges; true only for a whole record of one of the model's
    // channels.
    bool bTakeChannelRecord(const CCommsMessage& cMessage) override;
    // The answers to the preset information, preset data and section write requests.
    bool bIsAnswerOnly(const CCommsRecord& cRecord) override;
    // Reads back the memory information or preset name an acknowledgement answered, and sends it again until the
    // unit holds it; the read's answer is taken whole here.
    bool bTakeAnswer(const CCommsMessage& cAnswered, const CCommsRecord& cRecord) override;
    // Mode 0 reads the unit; any other mode sends it the document's settings and present presets.
    void vSyncSettingsOnConnect(uint32_t ulGoOnlineMode) override;
    // Opens the image and asks the unit to take it, through the upload every family shares; only an image of the
    // model's firmware group is taken, and a file that cannot be opened starts nothing.
    bool vStartFirmwareUpgrade(const std::wstring& strPath) override;
    // Going offline, or the unit given up, ends a firmware upgrade and the library upload's progress sheet.
    void vGoOffline() override;
    void vConnectionLost() override;
    // The upload's progress goes to the firmware window too.
    void vReportFirmwareProgress(uint32_t ulValue) override;
    // The copy and paste menu of a channel, opened at the mouse.
    void vShowChannelContextMenu(uint32_t ulChannel, const CXPPoint& cPoint);
    // Asks no PIN: shows the panel.
    bool bCheckControlPanelPin() override;
    // The unit's row of a rack: background, logo, name, model caption, status lamp and update warning.
    void vDrawRackRow(CGraphicsContext& cContext, const CXPRect& cTile) override;
    // The system-monitor column: meters, scale, name and frame; only the meters when bMetersOnly is set.
    uint32_t ulDrawSysMonChannels(CGraphicsContext* pcContext, bool bMetersOnly, const CXPPoint& cOrigin) override;
    CXPRect vDrawSysMonMeters(CGraphicsContext& cContext, const CXPRect& cArea) override;
    // True when the channel is above -1 dB.
    bool bGetChannelMeterLevel(uint32_t ulChannel, float& fLevel) override;
    CXPRect cGetSysMonTileRect(const CXPRect& cArea) override;
    // The version is known and older than the newest image of the model's firmware group that came with the
    // application.
    bool bIsFirmwareUpdateAvailable() override;
    // The record of the newest image of the model's firmware group that came with the application; null for a type
    // code of no Hul model.
    const CFirmwareRecord* pcGetFirmwareRecord() const;
    uint32_t ulGetDeviceFamily() override { return 3; }
    // The current name at the channel's side position; empty beyond the model's channels.
    CXPString strGetChannelName(uint32_t ulChannel) override;
    // Applies one edit of a channel parameter to the settings copy and its linked channels, and queues the unit's
    // message when bSend is set and the core is online. Addresses outside the model change nothing.
    void vSetParameter(const CControlMessage& cMessage, bool bSend, bool bExempt) override;
    CControlMessage cGetParameter(const CControlMessage& cQuery) override;
    bool bIsParameterEnabled(const CControlMessage& cQuery) override;
    // Sets (non-zero) or clears the changed-since mark of the current preset. Setting it needs a current preset
    // not marked yet and no settings arriving; the open panels then redraw the preset name.
    void vSetPresetModified(uint32_t ulModified) override;

    // Tops of the level and limiter-threshold ranges in 1/100 dB; 0 for a type code of no Hul model.
    int32_t lGetMaxLevel() const;
    int32_t lGetLimiterThresholdMax() const;
    // Every Hul shows the limiter's clip stage and offers 48 dB crossover slopes.
    static bool bHasExtendedDSP() { return true; }
    // Brings an image and its memory information to the model's defaults under the name (cut to 43
    // characters); the sample rate, the recall flags and the reserved fields stay.
    void vSetDefaultSettings(HulProcObjs& cProcObjs, HulDeviceMemoryInfo& cMemoryInfo, const char* pchName) const;
    // The filter of the current image: input bands 0-5 and high-pass 6; output bands 0-7, high-pass 8,
    // low-pass 9; null otherwise.
    CFilterObj* pcGetFilterObj(uint32_t ulChannel, uint32_t ulBand);
    // Dynamic-EQ band 0 or 1 of the channel; null otherwise.
    CDEQObj* pcGetDEQBand(uint32_t ulChannel, uint32_t ulBand);
    // One settings section of the current settings (0) or of slot n - 1 (1 to 25); null for another section or
    // set.
    std::unique_ptr<CCommsMessage> pcBuildPresetDataMessage(uint32_t ulSet, uint32_t ulSection) const;
    // The link dialog's result: stores and sends the masks, copies each group's lowest member onto the others
    // and sends the current settings.
    void vSetLinking(const std::array<uint8_t, HulDeviceMemoryInfo::NUM_CHANNELS>& aucMasks);
    // Copies the settings of one channel onto another of the same side; the matrix stays.
    void vCopyLinkedChannel(uint32_t ulFrom, uint32_t ulTo);
    void vSendFlashId();
    // The preset operations on a slot of the unit's 25; an empty slot is not recalled. A store comes from the
    // presets page (the selected slot) or from a global preset.
    void vStorePreset(uint32_t ulSlot) override;
    bool bRecallPreset(uint32_t ulSlot);
    bool bRecallSelectedPreset() { return bRecallPreset(m_ulSelectedPreset); }
    void vDeletePreset(uint32_t ulSlot) override;
    // Only the unit's own presets are offered.
    bool bIsPresetStored(uint32_t ulSlot) const override
    {
        return ulSlot < NUM_DEVICE_PRESETS && m_abPresetStored[ulSlot] != 0;
    }
    // Renames a row of the panel's list (0 to 19) that holds a preset, cut to 43 characters.
    void vRenamePreset(uint32_t ulRow, const std::string& strText);
    // The recall options of a row that holds a preset: 0 mutes the outputs after the recall; 1, 2 and 3 recall
    // the inputs, the matrix and the outputs. Setting one sends the row's memory information.
    void vSetPresetRecallFlag(uint32_t ulRow, uint32_t ulOption, bool bOn);
    bool bGetPresetRecallFlag(uint32_t ulRow, uint32_t ulOption) const;
    // 48000 Hz becomes 96000, any other rate 48000.
    void vToggleSampleRate() override;
    // Hul files. The library holds the 50 present flags and slots 0 to 24; a preset file the current memory
    // information and image; a locked preset a version, the Base64 password and a memory information and image
    // with lock bytes; an output channel file one output's gain, delay, limiter, EQ bands and crossover filters.
    // A load reads the whole file into a copy first: a file that does not read whole, or a preset file (locked or
    // not) whose settings are out of range, changes nothing; a library's presets and an output channel's blocks are
    // held to their ranges. Every writer replaces the file whole or not at all, and answers false when it could not or
    // when the settings it would write are out of range (the old file is then kept).
    bool vSaveLibraryFile(const std::wstring& strPath);
    // False when nothing was loaded: a damaged file, another version, or no preset among the first 25 slots.
    bool bLoadLibraryFile(const std::wstring& strPath);
    bool vSavePresetFile(const std::wstring& strPath);
    void vLoadPresetFile(const std::wstring& strPath);
    bool vSaveLockedPresetFile(const std::wstring& strPath, HulProcObjs& cImage, HulDeviceMemoryInfo& cInfo,
                               const std::string& strPassword);
    // Loads a locked preset with its locks, without its password.
    void vLoadLockedPresetFile(const std::wstring& strPath);
    // Saves or loads the settings of an output channel of the model; a load reaches the outputs linked with it.
    bool vSaveOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath);
    void vLoadOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath);
    // The channel menu's commands by tag: output channel files (1, 2), copy of an input, an output or the device
    // (3 to 5), their pastes (6 to 8) onto the channel and the channels linked with it, and the pastes of the EQ
    // only (9, 10). A paste needs the clipboard to hold its kind.
    void vPasteSettings(uint32_t ulTag, uint32_t ulChannel) override;
    // A link member takes another Hul device's settings, or one channel's, but the categories the option word
    // leaves out.
    void vCopyDeviceSettings(CDevice* pcSource, uint32_t ulOptions) override;
    void vCopyChannelSettings(CDevice* pcSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulOptions) override;
    // IP and MAC address, sample rate and firmware version, one line each.
    CXPString strGetDeviceInfoText();
    // What a wall panel may act on: the stored presets of the unit's 25, the channel gains and mutes (object 0),
    // inputs first, and the crosspoints (object 1, by output channel with the input as index), and their names.
    CXPString strGetPresetDescription(uint32_t ulSlot) override;
    void vGetPresetList(std::vector<CPresetTarget>& vTargets) override;
    CXPString strGetGainDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulKind) override;
    void vGetGainList(std::vector<CGainTarget>& vTargets, uint32_t ulSelection) override;
    CXPString strGetMuteDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulKind) override;
    void vGetMuteList(std::vector<CMuteTarget>& vTargets) override;
    // Both inputs, or both outputs, of the model with b in a's group; a channel is in its own.
    bool bAreChannelsLinked(uint32_t ulA, uint32_t ulB) const;
    bool bIsInput(uint32_t ulChannel) const { return ulChannel < ulGetInputCount(); }
    // Entry of the channel in the memory information's names and link masks; MAX_CHANNELS beyond the model.
    uint32_t ulSidePosition(uint32_t ulChannel) const;
    const CXPImage& cGetLogo() const { return m_cLogo; }
    // The level in dB: -200 while offline, 0 beyond the model's channels.
    float fGetChannelLevel(uint32_t ulChannel) const;
    // One meter bar: dark down to the level, the over lamp lit when over or muted; returns the bar.
    static CXPRect cDrawMeterBar(CGraphicsContext& cContext, const CXPRect& cBar, bool bOver, bool bMute, float fLevel,
                                 float fTop, float fBottom);
    // The warning icon all Hul devices share, loaded while any exists; null otherwise.
    static const CXPImage* pcGetWarningIcon();

    // Set while settings arrive from the unit or a recall mutes the outputs: edits leave the preset's mark.
    bool m_bApplyingDeviceSettings = false;
    std::array<HulDeviceMemoryInfo, NUM_PRESET_SLOTS> m_acPresetMemoryInfo{};
    std::array<uint8_t, NUM_PRESET_SLOTS> m_abPresetStored{};
    // Images of the slots the unit stores.
    CPresetImages<HulProcObjs, NUM_DEVICE_PRESETS> m_cPresetImages;
    std::array<uint8_t, 44> m_cDeviceStatus{};

private:
    friend int32_t lLoadHulLockedPresetWithPassword(CHulDevice& cDevice, const std::wstring& strPath);
    // Takes a memory information and image read from a file as the current settings, sends them and redraws.
    void vTakeLoadedSettings(const HulDeviceMemoryInfo& cInfo, const HulProcObjs& cImage, bool bClearLocks);
    // Sends the current settings as the current set.
    void vQueueCurrentSettings();
    // Copies parts of a channel from an image into the current one; options as the link option word, 0 for all.
    void vCopyInput(const HulProcObjs& cSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulOptions, bool bDynamic);
    void vCopyInputEQ(const HulProcObjs& cSource, uint32_t ulFrom, uint32_t ulTo);
    void vCopyOutput(const HulProcObjs& cSource, uint32_t ulFromChannel, uint32_t ulFromSlot, uint32_t ulToSlot,
                     uint32_t ulOptions, bool bDynamic);
    void vCopyOutputEQ(const HulProcObjs& cSource, uint32_t ulFromSlot, uint32_t ulToSlot);
    bool bPasteChannel(uint32_t ulTag, uint32_t ulChannel, const CHulClipboard& cClipboard);
    uint32_t ulGetInputCount() const;
    // The block of the current image that a channel binding addresses, or null.
    CProcObj* pcGetBlock(const CControlBinding& cBinding) override;
    std::unique_ptr<CCommsMessage> pcApplyLinkedEdit(const CControlMessage& cMessage);
    // With automatic limiter time on, the output's limiter derives it from the high-pass frequency (0 while that is
    // bypassed). A bypass edit names the new bypass state; otherwise the filter's own is read.
    void vCoupleHighPassToLimiter(int32_t lTarget, uint32_t ulOutput, bool bSend, int32_t lBypassEdit);
    void vQueueSection(uint32_t ulSet, uint32_t ulSection);
    // SET_PRESET_NAME of a slot with its name, exempt from de-duplication.
    std::unique_ptr<CCommsMessage> pcBuildPresetNameMessage(uint32_t ulSlot) const;
    // The 25 presets the unit holds (50 directory flags) and their two sections.
    CPresetLayout cGetPresetLayout() override;
    // A library upload's progress sheet, while it is open.
    bool bShowSendProgress(uint32_t ulPercent) override;
    void vTakeUnitMemoryInfo(uint32_t ulSet, const uint8_t* pchInfo) override;
    void vTakePresetSection(uint32_t ulSlot, uint32_t ulSection, const CSectionBlockReader& cRead) override;
    // The unit's messages, all of them those every family answers alike.
    CUnitMessageOptions cGetUnitMessageOptions() override;
    void vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    void vHandleMeters(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    // A wall panel's item naming this unit. The unit takes no wall-panel items itself, so what the item does is
    // sent to it as an edit of the user's would be: a recall, gains held to their range and mutes, through the
    // dispatcher.
    void vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    // Whether the model has the gain point: a channel (kind 0), or a crosspoint (kind 1) of an output and an input.
    bool bHasPoint(uint32_t ulChannel, uint32_t ulKind, uint32_t ulSource) const;
    // The name of a gain or mute point, or "Invalid Gain" (or Mute) for one the model does not have.
    CXPString strDescribePoint(uint32_t ulChannel, uint32_t ulSource, uint32_t ulKind, bool bMute);
    // Shows the panel's page again, its graphs computed afresh, and redraws it.
    void vRefreshPanel() override;
    // Redraws the whole panel at once, its graphs computed afresh; main thread.
    void vRedrawPanel();
    void vRunCommand(const CControlMessage& cMessage);
    // Runs the work on the main thread once the dispatcher has released the device mutex.
    void vAfterRelease(void (*fnWork)(CHulDevice&));
    // The firmware window with the newest image of the model's firmware group that came with the application.
    void vRunFirmwareUpgrade() override;
    CControlMessage cGetCommandValue(const CControlMessage& cQuery);
    void vRenameDevice(const std::string& strText);
    void vRenameChannel(uint32_t ulSide, const std::string& strText);

    uint32_t ulGetOutputCount() const;

    // A set whose memory information (bWhole) or name went with a bare acknowledgement, until a read shows the
    // unit holds it.
    struct CInfoCheck
    {
        uint32_t ulSet;
        bool bWhole;
        uint32_t ulResends;
    };
    std::vector<CInfoCheck> m_vecInfoChecks;
    // The caption of the rack tile's model line.
    CXPString strModelCaption() const;

    // Brand logo of the rack tile.
    CXPImage m_cLogo;
    // Created and destroyed on the main thread only.
    static std::unique_ptr<CXPImage> s_pcWarningIcon;
    static uint32_t s_ulLiveDevices;
};

extern template class CDSPFamilyDevice<CHulDevice, CHulControlPanel, HulDeviceInfo, HulSettings>;

// Opens a locked preset after asking for its password, and loads it with every lock cleared when the password is
// the file's; 1 when it was loaded, 0 when it was refused, with an alert saying why, or cancelled.
int32_t lLoadHulLockedPresetWithPassword(CHulDevice& cDevice, const std::wstring& strPath);
