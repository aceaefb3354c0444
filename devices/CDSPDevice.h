#pragma once

#include "core/Identifiers.h"
#include "devices/CDevice.h"
#include "devices/XoverInfo.h"
#include "platform/CPlatformServices.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CFilterObj;
class CProcObj;

// The direct base of every device family: the machinery the families' unit-wide commands share.
class CDSPDevice : public CDevice
{
public:
    using CDevice::CDevice;

    // Firmware progress in hundredths of a percent; this value itself reports a finished upload.
    static constexpr uint32_t FIRMWARE_PROGRESS_COMPLETE = 10000;
    // The share of the upload the unit has confirmed, as last reported; any thread.
    uint32_t ulGetFirmwareProgress() const { return m_ulFirmwareProgress; }

    // The settings conversation of the processors that keep their current settings and stored presets in sections
    // (Rav, Tarsk, Mok, Jux, Hul). The steps are shared; the hooks below give each family's layout and take what
    // arrives.
    // Mode 0 reads the unit; any other mode sends it the document: the device name, the current settings,
    // GET_DEVICE_INFO and the end of the current settings (124), every stored preset the family sends, then what
    // the family sends after them. A document with locked settings that the unit's firmware cannot take is not
    // sent: the user is told, and the unit is read instead.
    void vSyncSettingsOnConnect(uint32_t ulGoOnlineMode) override;
    // The preset directory, memory information and sections of a read, the section confirmations of a send and a
    // new crossover at the unit; every other record goes to vHandleUnitMessage. A record too short for its fields,
    // or naming a preset or section the family does not have, is dropped.
    void vHandleDeviceMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload) override;

protected:
    // Where a family keeps its presets and how the unit hands them over.
    struct CPresetLayout
    {
        // One byte per preset the directory can name: 1 while the preset is stored.
        std::span<uint8_t> cStored;
        // The presets from the first that a read asks for, and that a send carries.
        uint32_t ulReadPresets = 0;
        uint32_t ulSendPresets = 0;
        uint32_t ulMemoryInfoBytes = 0;
        // A preset's sections, in the order a read asks for them.
        std::span<const uint32_t> cSections;
        // The time-out of a stored preset's requests.
        uint32_t ulRequestTimeout = CCommsMessage::DEFAULT_TIMEOUT_MS;
    };
    virtual CPresetLayout cGetPresetLayout() { return {}; }
    // The bytes of a settings section.
    virtual uint32_t ulGetSectionBytes(uint32_t) const { return 0; }
    // The device-level records the shared steps leave to the family.
    virtual void vHandleUnitMessage(uint32_t, uint32_t, const uint8_t*) {}
    // The requests of a complete read.
    virtual void vQueueSettingsRead() {}
    virtual void vSendDeviceName() {}
    // The memory information and sections of a settings set: 0 the current settings, from 1 a stored preset.
    virtual void vQueueSettingsSet(uint32_t) {}
    // What a send carries after the presets.
    virtual void vQueueAfterSettingsSend() {}
    // False while the document holds locked settings that the unit's firmware cannot take.
    virtual bool bCanTakeDocument() { return true; }
    // A preset directory arrived; its flags are taken next.
    virtual void vPresetDirectoryArrived() {}
    // The memory information of settings set ulSet (0 the current settings) arrived whole; for a preset, its section
    // requests are queued already.
    virtual void vTakeUnitMemoryInfo(uint32_t, const uint8_t*) {}
    // A section of stored preset ulPreset (from 0) arrived whole.
    virtual void vTakePresetSection(uint32_t, uint32_t, const uint8_t*) {}
    // The family's progress window of a send shows the share, in percent; false when none is open.
    virtual bool bShowSendProgress(uint32_t) { return false; }
    // The requests for every channel's whole record: the current settings of a family that reads them so.
    virtual void vQueueChannelRecordRequests();
    // Queues a device-level request with one payload word, waiting for its acknowledgement; with bExempt never
    // deleted as the repeat of a later one.
    void vQueueUnitRequest(uint32_t ulMessageID, uint32_t ulWord = 0, bool bExempt = false);
    // Queues the request for the whole record of the channel (block 0xFFFFFFFF, GET_DEVICE_INFO).
    void vQueueChannelRecordRequest(uint32_t ulChannel);
    // Queues the request for the memory information of settings set ulSet; a stored preset's is exempt from
    // de-duplication.
    void vQueueMemoryInfoRequest(uint32_t ulSet);
    // What follows the unit's device information: its firmware version printed for the family, the document's
    // global mute sent when the unit's differs, the rack and the main view redrawn.
    void vTookDeviceInfo(const char* pchFamily, uint32_t ulFirmwareVersion, uint32_t ulGlobalMute);
    // Counts one confirmation of a send, of ulWords words (the set, then the section); while settings are read the
    // counters belong to the read.
    void vCountSendConfirmation(uint32_t ulWords, uint32_t ulPayloadLength, const uint8_t* pchPayload);

    // Queues a device-level message with the payload, waiting for its acknowledgement; takes the device mutex
    // unless this thread holds it.
    void vQueueDeviceMessage(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload,
                             uint32_t ulTimeout = CCommsMessage::DEFAULT_TIMEOUT_MS, bool bNoRepeatCheck = false);
    // A request of a settings read, device-level, with the words as payload. Its answer repeats the words in a
    // payload of at least ulLeastReplyBytes: a late or repeated answer to another request completes nothing, and a
    // plain acknowledgement leaves it waiting. Exempt from de-duplication unless bRepeatCheck.
    static std::unique_ptr<CCommsMessage>
    pcBuildReadRequest(uint32_t ulMessageID, std::initializer_list<uint32_t> cWords, uint32_t ulLeastReplyBytes,
                       uint32_t ulTimeout = CCommsMessage::DEFAULT_TIMEOUT_MS, bool bRepeatCheck = false);
    // Tells the open panels how far the settings read has come, in percent, as the parameter of code lCode.
    void vReportLoadProgress(int32_t lCode);
    // Queues the unit's name: the field width, then the name cut to whole characters in a NUL-padded field of that
    // width. Takes the device mutex unless this thread holds it.
    void vSendDeviceNameField(uint32_t ulFieldBytes, uint32_t ulTimeout);
    // Whether the record only ever answers a read of settings: preset information or data, a section taken and,
    // for the families that read them so, a section of the current settings.
    static bool bIsSettingsAnswer(const CCommsRecord& cRecord, bool bCurrentSections);
    // The families with a matrix tell the unit their channel names (the fixed fields in channel order, after
    // their byte count) with the routing mode, then their link masks. Takes the device mutex unless this thread
    // holds it.
    void vSendChannelNamesAndLinks(std::span<const char> cNames, uint8_t ucRoutingMode,
                                   std::span<const uint8_t> cLinkMasks, uint32_t ulTimeout);
    // The wall panels' gains report: type code, MAC address (four bytes, then two in a word), the count of
    // levels, each channel's level (inputs first), then for each output the matrix level from each input.
    void vReportChannelAndMatrixGains(uint32_t ulInputs, uint32_t ulOutputs, int32_t lGainObject,
                                      int32_t lMatrixObject);
    // Whether an edit, paste or load of the channel in slot ulSlot of its kind reaches slot ulOther of the same kind,
    // by the channel's link mask (bit k: slot k). A channel always takes its own: a unit may report a mask without
    // the channel's own bit.
    static bool bIsInLinkGroup(uint32_t ulMask, uint32_t ulSlot, uint32_t ulOther)
    {
        return ulOther == ulSlot || (ulOther < 32 && (ulMask >> ulOther & 1u) != 0);
    }
    // A channel edit applied to its link group (vecMembers in channel order, the edited channel among them). The
    // edited channel's block takes it and returns the unit's message, unless bRefused; the members' blocks follow
    // without messages, as the unit mirrors its links, but mutes and polarity stay with their own channel; every
    // member's open controls are redrawn. lHighPass is the edited output's high-pass filter index, -1 for a channel
    // without a limiter: turning the auto limiter on gives the group's limiters that high-pass, and a high-pass
    // frequency or bypass edit each member's auto limiter its time constant, sent for the edited output only.
    std::unique_ptr<CCommsMessage> pcApplyToLinkGroup(const CControlMessage& cMessage,
                                                      const std::vector<int32_t>& vecMembers,
                                                      const std::function<CProcObj*(const CControlBinding&)>& fnBlock,
                                                      int32_t lHighPass, bool bSend, bool bRefused);
    // One band's share of Bypass All EQ. A band whose bypass is locked is left alone. Turning on bypasses a band
    // not yet bypassed and remembers it in ulSaved; turning off restores only the bands remembered. Only the
    // addressed channel's band is sent (bSend), whatever the edit's own flag: the unit mirrors its links.
    void vBypassBandForAll(const CControlMessage& cMessage, uint32_t ulChannel, uint32_t ulBand, CFilterObj& cBand,
                           bool bOn, bool bSend, uint32_t& ulSaved, std::vector<CXPRect>& cRects);
    // "Force Flat": once the user confirms, the channel's EQ reset command (object -1) goes through the dispatcher,
    // which resets the same channel of linked devices too. Runs after the caller's device mutex is released.
    void vAskResetChannelEQ(int32_t lChannel, int32_t lResetCommand, const char* pchQuestion = RESET_PEQ_QUESTION);
    // The settings under the editor were replaced wholesale (a recall, a load, a reset, a paste, a copy): its graphs
    // compute their curves afresh, on the main thread before any redraw asked for after this call. Any thread; an
    // editor not built yet computes them when it is.
    void vRefreshEditorGraphs();
    // The family's editor once it is built, else null; a family that builds its editor only when it is first shown
    // overrides it, so that asking does not build one. Main thread.
    virtual CBaseControlPanel* pcGetBuiltEditor() { return pcGetControlPanel(); }
    static constexpr const char* RESET_PEQ_QUESTION =
        "This will reset all PEQ to default settings. Are you sure you want to continue?";

    // What the lock command reads of the unit before it asks: the lock word (PIN in the low 16 bits, the two mode
    // boxes above), the restriction flags and the MAC address the wrong PINs are counted by.
    struct CLockState
    {
        uint32_t ulLockWord = 0;
        uint32_t ulRestrictionFlags = 0;
        MACAddress cMAC{};
    };
    // The lock command: asks the PIN that unlocks a locked unit (then fnUnlock), or, for a unit in no link, the PIN
    // to lock it with and its confirmation, with the restricted-panel box and the family's locking-options window
    // (cWindow) behind its edit access (then fnLock with the lock word and the restriction flags). Main thread,
    // without the device mutex: it waits for the user.
    void vRunLockQuestions(const CLockState& cState, const CLockingOptionsRequest& cWindow, bool bShowFrontPanelRecall,
                           std::function<void(uint32_t, uint32_t)> fnLock, std::function<void()> fnUnlock);
    // The same for a family without a locking-options window: the restriction flags stay as the unit reported.
    void vRunLockQuestions(const CLockState& cState, bool bShowFrontPanelRecall,
                           std::function<void(uint32_t, uint32_t)> fnLock, std::function<void()> fnUnlock);

    // Opens the image and asks the unit to start taking it, when the path names the family (pchFamilyToken):
    // false, after telling the user, for another family's file or one that cannot be read; false while an upload
    // runs.
    bool bStartFirmwareUpload(const std::wstring& strPath, const wchar_t* pchFamilyToken);
    // The unit's answers during an upload (100 to 103): each sends the next block, then the finish, then the
    // reboot. An error code ends the upload and tells the user. False for any other message; the caller holds
    // the device mutex.
    bool bHandleFirmwareReply(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // A unit that stopped answering ends a running upload, and the user is told.
    void vEndFirmwareUploadOnLoss();
    // Whether the last upload completed, once: the unit's finish reply sets it.
    bool bTakeFirmwareUploadSuccess();
    // Takes the upload's progress; any thread.
    virtual void vReportFirmwareProgress(uint32_t ulValue) { m_ulFirmwareProgress = ulValue; }

    std::atomic<uint32_t> m_ulFirmwareProgress = 0;

    // The wall-panel targets of a processor whose outputs take a mix of its inputs, channels numbered inputs first.
    // Channel gains (kind 0), the inputs 0 to ulInputs - 1 then the ulOutputs outputs from ulFirstOutput: all for
    // selection 0, the outputs for 1, the inputs for 3. Then the crosspoints (kind 1), per output each input as
    // its source, for selections 0 and 2. The list is not emptied first.
    void vAppendMixGainTargets(std::vector<CGainTarget>& vTargets, uint32_t ulSelection, uint32_t ulInputs,
                               uint32_t ulFirstOutput, uint32_t ulOutputs) const;
    // Every target of selection 0, as mute targets.
    void vAppendMixMuteTargets(std::vector<CMuteTarget>& vTargets, uint32_t ulInputs, uint32_t ulFirstOutput,
                               uint32_t ulOutputs) const;
    // One gain point of this processor, named by its MAC, type and device id.
    void vAppendGainTarget(std::vector<CGainTarget>& vTargets, int32_t lKind, uint32_t ulChannel,
                           uint32_t ulSource) const;
    // The same points as mute targets.
    static void vAppendAsMuteTargets(std::vector<CMuteTarget>& vTargets, const std::vector<CGainTarget>& vGains);
    // The presets whose flag is 1.
    void vAppendPresetTargets(std::vector<CPresetTarget>& vTargets, std::span<const uint8_t> abPresent) const;
    // What a processor whose outputs take a mix of its inputs does with a wall panel's item: recall one of its
    // presets, and apply one edit (channel, object, parameter, index, sub-index, value kind, value).
    struct CMixItemActions
    {
        std::function<void(uint32_t)> fnRecallPreset;
        std::function<void(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)> fnApply;
    };
    // The targets of a wall panel's item (CONTROL_PANEL_ITEM) that name this processor by its MAC: a preset recall;
    // a gain or a mute of a channel's gain block (kind 0) or of a crosspoint (kind 1: object 1 of the output's
    // channel, the device id as index, the input as sub-index); a source selection, which leaves on exactly the
    // inputs the selected source names of each output it names. Each edit is printed. An item whose counts do not
    // fit its payload does nothing.
    void vActOnMixWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload, const CMixItemActions& cActions);
    // The device name, " - ", then the channel's name (kind 0), or the output's name, " - Matrix Gain from " (or
    // Mute) and the source's name (kind 1); "Invalid Gain" (or Mute) for any other kind.
    CXPString strDescribeMixTarget(uint32_t ulChannel, uint32_t ulSource, uint32_t ulKind, bool bMute);
    // The device name, " - ", then the preset's name (a fixed field of the given size, cut at its first NUL), or
    // "Invalid Preset" when the row holds none (null).
    CXPString strDescribePreset(const char* pchName, size_t ulNameBytes = 0) const;
    // Where the routing wizard's edits land on a processor whose outputs take a mix of its inputs.
    struct CRoutingWizardLayout
    {
        // The crosspoints each output has, the outputs, and output 1's channel.
        uint32_t ulInputs = 0;
        uint32_t ulOutputs = 0;
        uint32_t ulFirstOutput = 0;
        // The outputs' crossover filters, and the value kind the delay travels as.
        int32_t lHighPass = 0;
        int32_t lLowPass = 0;
        int32_t lDelayKind = 0;
    };
    // The routing wizard's edits, through the dispatcher like the user's own so links and open panels follow: every
    // output muted and sent at once (the new routing may feed it something else), the crossover of the first
    // outputs when asked, then, unless the mode is the mix matrix, each crosspoint at 0 dB and, in a fixed mode,
    // muted where the mode does not feed it. All but the mutes go only into the settings, which the caller queues
    // whole. bModeHeld is set meanwhile, so the crosspoint edits keep the mode.
    void vDispatchRoutingWizardEdits(const CRoutingWizardLayout& cLayout, uint32_t ulRoutingMode,
                                     const XoverInfo& cXover, bool bApplyXover, bool& bModeHeld);
    // Each link group among the ulCount channels of one kind from channel ulFirst takes the processing of its
    // lowest member (fnCopy(from, to)); cMasks holds every channel's mask (bit k: linked with channel k of the kind).
    static void vCopyToLinkGroups(std::span<const uint8_t> cMasks, uint32_t ulFirst, uint32_t ulCount,
                                  const std::function<void(uint32_t, uint32_t)>& fnCopy);
    // The information frame of a processor's System page: IP address, MAC address (decimal, then hexadecimal),
    // sample rate, firmware version, the serial number unless the unit has none (0 or all ones) and, when given,
    // the message error count. Each line ends in a newline.
    static std::string strDescribeUnit(const std::string& strIPAddress, const uint8_t* pucMAC, uint32_t ulSampleRate,
                                       uint32_t ulFirmwareVersion, uint32_t ulSerialNumber,
                                       std::optional<uint32_t> ulErrorCount);

    // One edit of this device's own through the dispatcher, as its editor's, following the links; with bSendNow sent
    // at once and exempt.
    void vDispatchEdit(uint32_t ulChannel, int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lSubIndex,
                       int32_t lKind, int32_t lValue, bool bSendNow);

private:
    void vAskLockQuestions(const CLockState& cState, const CLockingOptionsRequest* pcWindow, bool bShowFrontPanelRecall,
                           std::function<void(uint32_t, uint32_t)> fnLock, std::function<void()> fnUnlock);
    void vEndFirmwareUpload(const std::string& strReason);
    void vTakePresetDirectory(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vTakePresetInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vTakePresetData(uint32_t ulPayloadLength, const uint8_t* pchPayload);

    bool m_bFirmwareUploadSucceeded = false;
    // Per preset of a read, the sections asked for and those arrived (bit s: section s): each is asked for once
    // however often its memory information arrives, and counts once.
    std::vector<uint32_t> m_vecSectionsRequested;
    std::vector<uint32_t> m_vecSectionsArrived;
};
