#pragma once

#include "core/Identifiers.h"
#include "devices/CDevice.h"
#include "devices/DeviceCommands.h"
#include "devices/DeviceValues.h"
#include "devices/HeldEpisodes.h"
#include "devices/HeldValueText.h"
#include "devices/UnitRecords.h"
#include "devices/XoverInfo.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class CBaseControlPanel;
class CFilterObj;
class CProcObj;
class CRecordCursor;
struct CSectionBlockReader;

// The direct base of every device family: the machinery the families' unit-wide commands share.
class CDSPDevice : public CDevice
{
public:
    using CDevice::CDevice;

    // The lock command: asks the PIN that unlocks a locked unit, then unlocks it; or, for a unit in no link, the PIN
    // to lock it with (the boxes and edit access of the family's lock options) and its confirmation, then locks it.
    // Main thread, without the device mutex: it waits for the user.
    void vAskLockOrUnlock();
    // Sends the new lock word and restriction flags (SET_LOCK_CODE, SET_LOCK_FLAGS) and keeps them, once undo and
    // redo are cleared; then the editor follows and the toolbar is redrawn.
    void vLockDevice(uint32_t ulLockWord, uint32_t ulRestrictionFlags);
    // Sends the lock word without its PIN and keeps it; then the editor follows.
    void vUnlockDevice();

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
    // new crossover at the unit; then the unit's messages every family answers alike (bHandleSharedUnitMessage),
    // and every other record goes to vHandleUnitMessage. A record too short for its fields, or naming a preset or
    // section the family does not have, is dropped.
    void vHandleDeviceMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    // A directory the unit only acknowledged through every resend ends a read that waits for it to start the
    // presets' steps, saying so: the presets are not read.
    void vRequestGivenUp(const CCommsMessage& cMessage) override;
    // A channel record of the unit, taken by the family (bTakeChannelRecord) as one report (CUnitReport).
    bool bHandleChannelMessage(const CCommsMessage& cMessage) final;
    // The lock tests of the block a channel binding addresses; false where none is addressed.
    bool bIsParameterLocked(const CControlMessage& cQuery) override;
    bool bIsParameterReadOnly(const CControlMessage& cQuery) override;
    // A binding's value: a device-level one by the family's table (cGetDeviceValueOptions) or else the family
    // (cGetDeviceValue); a channel's command, meter or block by the family's channel values.
    CControlMessage cGetParameter(const CControlMessage& cQuery) override;

    // The editor's panel id, reserved with the device: redraw events name the editor before it is built.
    uint64_t ulGetPanelID() const { return m_ulPanelID; }

    // The device-information answer: two words, then the record (bTakeDeviceInfo).
    static constexpr uint32_t DEVICE_INFO_OFFSET = 8;

    // A processor's channels: its inputs, then its outputs.
    uint32_t ulGetNumChannels() override { return ulGetNumInputs() + ulGetNumOutputs(); }
    void vEndRoutingWizard() override { m_bRoutingWizardActive = false; }
    // Stores the current settings as the preset selected in the editor.
    void vStoreSelectedPreset() override { vStorePreset(m_ulSelectedPreset); }

    // The user changed what the binding addresses: what the unit reports of that block next starts a new episode of
    // its held values (CHeldEpisodes), and a report of it that crosses the edit is not taken (bCrossesUserEdit). The
    // caller holds the device mutex.
    void vTookUserEdit(const CControlMessage& cMessage) override;

    // How long after the user's edit of a block, once the device has nothing left to send, a report of the block
    // that says otherwise may still be one the unit sent before it took the edit.
    static constexpr std::chrono::milliseconds USER_EDIT_SETTLES{1000};
    // The clock the lines about held values and the user's recent edits are counted by.
    HeldClock m_fnHeldClock = std::chrono::steady_clock::now;
    // The row selected in the editor's preset list, from 0.
    uint32_t m_ulSelectedPreset = 0;
    // Set while the routing wizard runs: its matrix edits keep a crossover routing mode.
    bool m_bRoutingWizardActive = false;
    // Whether the editor shows the global EQ.
    bool m_bShowGlobalEQ = false;
    // The fire alarm's mute as the unit's meters last reported it: the level meters read silent while it holds.
    uint32_t m_ulFireAlarmMute = 0;

    // A module library entry chosen in the library view: the family's channel-assignment window on its data, then
    // the view closes and the editor shows its page again. The row that was clicked lets go of the mouse, so the
    // next click reaches the editor. Main thread, without the device mutex.
    void vLoadLibraryModule(const CXPString& strEntry);
    // The current settings were replaced from a file or reset: the undo history would set back values from before,
    // so it is emptied, on the main thread. The caller holds no device mutex.
    void vSettingsReplaced();

protected:
    // The editor, built the first time a user opens it: most devices of a document are never shown, and an
    // editor's hundreds of controls are made only for one that is. fnReflect hands the new editor, under the
    // device mutex, what the device handed its editor rather than the editor reading it from the device. Main
    // thread only.
    template <class TPanel, class TDevice>
    TPanel& cBuildPanelOnce(std::unique_ptr<TPanel>& pcPanel, TDevice* pcDevice,
                            const std::function<void(TPanel&)>& fnReflect)
    {
        if (pcPanel)
            return *pcPanel;
        auto pcNew = std::make_unique<TPanel>(pcDevice, m_pcCore);
        CDeviceLock cLock(m_cMutex);
        fnReflect(*pcNew);
        pcPanel = std::move(pcNew);
        return *pcPanel;
    }
    // Runs the work on the editor, building it first when none is built: on the main thread at once, from any
    // other thread through the main-thread queue, in order with the events posted after it and dropped when the
    // device has gone by then. For what the editor alone keeps: its page, selected channel and view.
    template <class TPanel> void vRunOnPanelAs(std::function<void(TPanel&)> fnWork)
    {
        vRunOnMainThread([fnWork = std::move(fnWork)](CDevice& cDevice)
                         { fnWork(static_cast<TPanel&>(*cDevice.pcGetControlPanel())); });
    }
    // A recall option of a presets-page row ticked or cleared: the family changes the flag where the row holds a
    // preset, and the unit is told the row's flags either way.
    void vChangeRecallOption(uint32_t ulRow, uint32_t ulOption, bool bTicked);
    // The presets page's "Rename": the list's name editor opens over the selected row, which names it; an empty slot
    // has no name to change.
    template <class TPanel> void vBeginSelectedPresetRename()
    {
        if (bIsPresetStored(m_ulSelectedPreset))
            vRunOnPanelAs<TPanel>([](TPanel& cPanel) { cPanel.vBeginPresetRename(); });
    }
    // The same for work that only brings the editor in line with the device, dropped while no editor is built:
    // one built later reads the device's state then.
    template <class TPanel> void vRunOnBuiltPanelAs(std::function<void(TPanel&)> fnWork)
    {
        vRunOnMainThread(
            [fnWork = std::move(fnWork)](CDevice& cDevice)
            {
                if (CBaseControlPanel* pcPanel = static_cast<CDSPDevice&>(cDevice).pcGetBuiltPanel())
                    fnWork(static_cast<TPanel&>(*pcPanel));
            });
    }
    // Work on the editor only when it is built, at once; the caller is on the main thread.
    template <class TPanel> void vIfPanelBuilt(const std::function<void(TPanel&)>& fnWork)
    {
        if (CBaseControlPanel* pcPanel = pcGetBuiltPanel())
            fnWork(static_cast<TPanel&>(*pcPanel));
    }

    // The block a channel binding addresses; null where the family has none (a device-level binding among them).
    virtual CProcObj* pcGetBlock(const CControlBinding&) { return nullptr; }
    // The family's part of bHandleChannelMessage: true when the record counts as an acknowledgement.
    virtual bool bTakeChannelRecord(const CCommsMessage&) { return false; }

    // Where a family keeps its presets and how the unit hands them over.
    struct CPresetLayout
    {
        // One byte per preset the directory can name: 1 while the preset is stored.
        std::span<uint8_t> cStored;
        // The presets from the first that a read asks for, and that a send carries.
        uint32_t ulReadPresets = 0;
        uint32_t ulSendPresets = 0;
        uint32_t ulMemoryInfoBytes = 0;
        // A preset's sections, in the order a read asks for them, and the bytes of each.
        std::span<const uint32_t> cSections;
        std::function<uint32_t(uint32_t)> fnSectionBytes{};
        // The time-out of a stored preset's requests.
        uint32_t ulRequestTimeout = CCommsMessage::DEFAULT_TIMEOUT_MS;
    };
    virtual CPresetLayout cGetPresetLayout() { return {}; }
    // The device-level records the shared steps and messages leave to the family.
    virtual void vHandleUnitMessage(uint32_t, uint32_t, const uint8_t*) {}
    // The requests of a complete read.
    virtual void vQueueSettingsRead() {}
    // The unit's name in its field (the width the family's unit message options give); nothing where it has none.
    virtual void vSendDeviceName();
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
    // The same into cCurrent or the preset's in acPresets (bTakeUnitMemoryInfo, UnitReplies.h): the editor is
    // refreshed when the current settings' pucLayout byte changed, and a paged editor shows a preset's afresh on
    // ulPresetsPage when that is the page shown.
    template <class TInfo, class TPresets>
    void vTakeUnitMemoryInfoAndShow(uint32_t ulSet, const uint8_t* pchInfo, TInfo& cCurrent, TPresets& acPresets,
                                    std::type_identity_t<uint8_t TInfo::*> pucLayout, uint32_t ulPresetsPage);
    // A section of stored preset ulPreset (from 0) arrived whole: cRead reads the section walk's blocks from it.
    virtual void vTakePresetSection(uint32_t, uint32_t, const CSectionBlockReader&) {}
    // The family's progress window of a send shows the share, in percent; false when none is open.
    virtual bool bShowSendProgress(uint32_t) { return false; }
    // The requests for every channel's whole record: the current settings of a family that reads them so.
    virtual void vQueueChannelRecordRequests();
    // Queues a device-level request with one payload word, waiting for its acknowledgement; with bExempt never
    // deleted as the repeat of a later one.
    void vQueueUnitRequest(uint32_t ulMessageID, uint32_t ulWord = 0, bool bExempt = false);
    // Queues the request for the whole record of the channel (block 0xFFFFFFFF, GET_DEVICE_INFO).
    void vQueueChannelRecordRequest(uint32_t ulChannel);
    // Queues the request for the stored presets' directory, which only an answer carrying every flag it counts
    // completes: a damaged one is asked for again.
    void vQueuePresetDirectoryRequest();
    // Queues the request for the memory information of settings set ulSet; a stored preset's is exempt from
    // de-duplication.
    void vQueueMemoryInfoRequest(uint32_t ulSet);
    // What follows the unit's device information: its firmware version printed for the family, the document's
    // global mute sent when the unit's differs, the rack and the main view redrawn, the editor refreshed with
    // bRefreshPanel.
    void vTookDeviceInfo(const char* pchFamily, uint32_t ulFirmwareVersion, uint32_t ulGlobalMute, bool bRefreshPanel);
    // Counts one confirmation of a send, of ulWords words (the set, then the section); while settings are read the
    // counters belong to the read.
    void vCountSendConfirmation(uint32_t ulWords, uint32_t ulPayloadLength, const uint8_t* pchPayload);

    // Queues a device-level message with the payload, waiting for its acknowledgement; takes the device mutex
    // unless this thread holds it.
    void vQueueDeviceMessage(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload,
                             uint32_t ulTimeout = CCommsMessage::DEFAULT_TIMEOUT_MS, bool bNoRepeatCheck = false);
    // The presets of a library's first ulCarried slots that the unit is sent (flag 1); a library with none changes
    // nothing on the device.
    static uint32_t ulCountLibraryPresets(std::span<const uint8_t> abFile, uint32_t ulCarried);
    // Under the device mutex, once a library with presets was read whole: the device takes the stored flags of the
    // slots the file carries (the others keep the device's own) and each slot's records by fnTake, which queues what
    // a stored slot sends; a slot the file leaves empty is deleted on the unit by its index.
    void vTakeLibraryPresets(std::span<uint8_t> abStored, std::span<const uint8_t> abFile, uint32_t ulCarried,
                             uint32_t ulDeleteTimeout,
                             const std::function<void(uint32_t ulSlot, bool bStored)>& fnTake);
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
    // Whether the record only ever answers a read of settings: the preset directory, preset information or data, a
    // section taken and, for the families that read them so, a section of the current settings. Each of these
    // answers queues the reads that follow it, so a repeated or late one would queue them again.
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
    // edited channel's block takes it first and returns the unit's message, unless bRefused; the members' blocks
    // follow without messages, as the unit mirrors its links, a threshold as the level the edited channel's unit
    // gets re-based onto each member's own level offset, but mutes and polarity stay with their own channel; every
    // member's open controls are redrawn. lHighPass is the edited output's high-pass filter index, -1 for a channel
    // without a limiter: turning the auto limiter on gives the group's limiters that high-pass, and a high-pass
    // frequency or bypass edit each member's auto limiter its time constant, sent for the edited output only.
    std::unique_ptr<CCommsMessage> pcApplyToLinkGroup(const CControlMessage& cMessage,
                                                      const std::vector<int32_t>& vecMembers,
                                                      const std::function<CProcObj*(const CControlBinding&)>& fnBlock,
                                                      int32_t lHighPass, bool bSend, bool bRefused);
    // Queues an edit's message when it is to be sent and the core is online; with bExempt never deleted as the
    // repeat of a later one.
    void vQueueEditMessage(std::unique_ptr<CCommsMessage> pcMessage, bool bSend, bool bExempt);
    // The block takes the edit; with bSend its message is queued at once, exempt, otherwise only the copy changes.
    void vSetBlockParameter(CProcObj& cBlock, const CControlMessage& cMessage, bool bSend);
    // pcApplyToLinkGroup for the group of the ulChannels channels that fnEditedWith names, the blocks by pcGetBlock.
    std::unique_ptr<CCommsMessage> pcApplyToLinkedChannels(const CControlMessage& cMessage, uint32_t ulChannels,
                                                           const std::function<bool(uint32_t)>& fnEditedWith,
                                                           int32_t lHighPass, bool bSend, bool bRefused);
    // A channel's EQ band (channel, band).
    using FnBand = std::function<CFilterObj&(uint32_t, uint32_t)>;
    // Bypass All EQ of the edited channel: its flag in cBypassed (one per channel) toggles, and every channel
    // fnEditedWith names takes the new state, each of its fnBands bands through vBypassBandForAll (cSaved per
    // channel).
    void vBypassAllEQOfGroup(const CControlMessage& cMessage, const std::function<bool(uint32_t)>& fnEditedWith,
                             const std::function<uint32_t(uint32_t)>& fnBands, const FnBand& fnBand,
                             std::span<uint8_t> cBypassed, std::span<uint32_t> cSaved);
    // The current settings' sections a change rewrites, and the message that sends one.
    struct CSectionMessages
    {
        std::span<const uint32_t> cSections;
        std::function<std::unique_ptr<CCommsMessage>(uint32_t)> fnMessage;
    };
    // The PEQ reset of a link group: under the device mutex, each unlocked band of the channels fnEditedWith names
    // (fnBands of each) takes its defaults at fnFrequency(channel, band), then the sections go out; the editor's
    // graphs follow.
    void vResetGroupBands(uint32_t ulChannels, const std::function<bool(uint32_t)>& fnEditedWith,
                          const std::function<uint32_t(uint32_t)>& fnBands, const FnBand& fnBand,
                          const std::function<uint32_t(uint32_t, uint32_t)>& fnFrequency,
                          const CSectionMessages& cSections);
    // The current preset's modified bit: cleared for 0; otherwise set, unless bNoMark or set already, and the
    // preset name (device code lNameCode) shown afresh.
    void vMarkPresetModified(uint32_t ulModified, uint8_t& ucCurrentPreset, uint8_t ucModifiedBit, bool bNoMark,
                             int32_t lNameCode);
    // The open panels show the device-level value of code lCode afresh.
    void vShowDeviceValue(int32_t lCode);
    // The EQ bands of a preset stored while Bypass All EQ is on in some channels (cBypassed, cSaved as above), as
    // the switch found them: the bands it bypassed active, the others bypassed; a band it may not touch keeps its
    // state. fnStoredBand gives the stored preset's band.
    static void vStoreBandsBeforeBypassAll(std::span<const uint8_t> cBypassed, std::span<const uint32_t> cSaved,
                                           const std::function<uint32_t(uint32_t)>& fnBands,
                                           const FnBand& fnStoredBand);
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
    static constexpr const char* RESET_PEQ_QUESTION =
        "This will reset all PEQ to default settings. Are you sure you want to continue?";

    // How a family's lock command asks and sends: its locking-options window behind the edit access (none: the
    // restriction flags stay as the unit reported them), whether the front-panel recall box is offered, and the
    // time-out of the lock messages.
    struct CLockOptions
    {
        std::optional<CLockingOptionsRequest> oWindow;
        bool bShowFrontPanelRecall = false;
        uint32_t ulTimeout = LOCK_TIMEOUT_MS;
    };
    static constexpr uint32_t LOCK_TIMEOUT_MS = 30;
    virtual CLockOptions cGetLockOptions() const { return {}; }
    // Where the family keeps its lock: the lock word as the unit reports it and the restriction flags, read and kept
    // under the device mutex.
    virtual uint32_t ulGetLockWord() const { return 0; }
    virtual uint32_t ulGetRestrictionFlags() const { return 0; }
    virtual void vKeepLock(uint32_t, uint32_t) {}
    // The unit was locked (bLocked) or unlocked, keeping these restriction flags: the editor shows what a lock
    // leaves of it.
    virtual void vLockChanged(bool, uint32_t) {}
    // The unit's messages the families that keep their settings in sections answer alike: the firmware replies,
    // device information, meters, preset stored, recalled, deleted and named, device status, calibration, the AES
    // setup where the family takes it, the lock code and the wall panels' items. False for any other message, which
    // the family's own switch handles.
    bool bHandleSharedUnitMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // What the shared unit messages work on in the family.
    struct CUnitMessageOptions
    {
        // The unit's status bytes, kept as they arrive.
        std::span<uint8_t> cDeviceStatus;
        // The AES setup byte an answer replaces; null where the family takes no AES answer.
        uint8_t* pucAESSetup = nullptr;
        // The unit reports the presets it recalls; where it does not, such a report changes nothing.
        bool bReportsRecalls = true;
        // The status and calibration answers are posted to the windows that show them.
        bool bPostStatusAnswers = false;
        // Where the family keeps the lock word whole, or as its PIN (low half) and lock mode (high half), the
        // System page following; null where the family takes no lock word. The new mode is printed with
        // bPrintLockMode.
        uint32_t* pulLockWord = nullptr;
        uint16_t* pusLockCode = nullptr;
        uint16_t* pusLockMode = nullptr;
        bool bPrintLockMode = false;
        // The width of the unit's name field; 0 where the family sends the name its own way or not at all.
        uint32_t ulNameFieldBytes = 0;
        // The words a meters' reply holds at the least to be read; 0 where the family checks its length itself.
        uint32_t ulMeterWords = 0;
        // Where the family keeps the status word that follows those words; null where it keeps none. With
        // bFireAlarmWord the fire alarm's mute word follows the status word.
        uint32_t* pulMeterStatus = nullptr;
        bool bFireAlarmWord = false;
    };
    virtual CUnitMessageOptions cGetUnitMessageOptions() { return {}; }
    virtual void vHandleDeviceInfo(uint32_t, const uint8_t*) {}
    // The unit's device information record from its reply into cInfo, the name of its field pchName into the
    // device (UnitReplies.h): false, changing nothing, for a reply too short or another unit's.
    template <class TInfo, size_t B>
    bool bTakeDeviceInfo(TInfo& cInfo, char (TInfo::*pchName)[B], uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // The same for a family whose editor, a TPanel, follows the unit's sample rate: a changed rate goes to the built
    // editor, which then shows its page afresh (vRefreshPanel).
    template <class TPanel, class TInfo, size_t B>
    bool bTakeDeviceInfoAndRate(TInfo& cInfo, char (TInfo::*pchName)[B], uint32_t ulPayloadLength,
                                const uint8_t* pchPayload);
    // The four parts of the address the unit is reached at into cParts; false, changing nothing, when it has none.
    bool bReadUnitAddress(std::span<uint8_t, 4> cParts) const;
    // The current settings' sections and the mode bytes of a family that reads them.
    virtual void vHandleCurrentSection(uint32_t, const uint8_t*) {}
    virtual void vHandleModeBytes(uint32_t, const uint8_t*) {}
    // The meters' reply: the family's readings (cReadMeters), the words it keeps after them (its unit message
    // options), then on the main thread the readings a view shows (bShowsMeter) go to the open panels, when there
    // are any, and the system monitor's meters follow while it is the main view.
    virtual void vHandleMeters(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // Which of the views that show meters are up, read on the main thread: the system monitor as the main view,
    // and the device's editor open in a window with its page and selected channel.
    struct CMeterViews
    {
        bool bMonitor = false;
        bool bPanelOpen = false;
        uint32_t ulPage = 0;
        uint32_t ulSelectedChannel = 0;

        bool bPanelOn(std::initializer_list<uint32_t> cPages) const
        {
            return bPanelOpen && std::find(cPages.begin(), cPages.end(), ulPage) != cPages.end();
        }
    };
    // Whether a view that is up shows the reading; a family whose views show them all keeps every one.
    virtual bool bShowsMeter(const CMeterViews&, const CControlMessage&) const { return true; }
    // The readings of a reply of at least the family's meter words, each kept in the current settings.
    virtual std::vector<CControlMessage> cReadMeters(const uint8_t*) { return {}; }
    // A word of the meters' reply that the family keeps (word ulIndex, when the reply holds it): true when it
    // changed, and the device's tile is redrawn.
    bool bTakeMeterWord(uint32_t ulPayloadLength, const uint8_t* pchPayload, uint32_t ulIndex, uint32_t& ulKept);
    // One meter's reading: the level of the meter block (channel, object, index) as a gain.
    CControlMessage cMeterReading(uint32_t ulChannel, int32_t lObject, int32_t lIndex, int32_t lLevel) const;
    // A paged editor shows the page afresh when it is the one shown; the device's tile is redrawn.
    void vRefreshPageIfShown(uint32_t ulPage);
    // The editor is redrawn when it is open in a window of its own; a closed one reads the device when it opens.
    void vRedrawPanelIfOpen();
    virtual void vHandleWallPanelItem(uint32_t, const uint8_t*) {}
    // The unit stored the current settings as a preset, deleted one or renamed one: the preset's place, name and
    // recall flags follow, and the presets page. A reply naming no preset of the family, or a name longer than its
    // payload, changes nothing.
    void vHandlePresetStored(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandlePresetDeleted(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandlePresetName(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // A preset's name field and recall flags.
    struct CPresetSlot
    {
        std::span<uint8_t> cName;
        uint32_t* pulRecallFlags = nullptr;
    };
    // What the preset replies work on in the family; a family that keeps none has no presets here.
    struct CPresetReplyOptions
    {
        uint32_t ulPresets = 0;
        // The device information's current-preset byte.
        uint8_t* pucCurrentPreset = nullptr;
        // The device-level code of the current preset's name.
        int32_t lCurrentNameCode = 0;
        // A name longer than its field is dropped and a name taken clears its field first; a current byte out of
        // range names no preset.
        bool bWholeNames = false;
        // The presets page is redrawn through the main-thread queue rather than at once.
        bool bPostRedraw = false;
        // A preset's slot; the current settings and their memory information become a preset's.
        std::function<CPresetSlot(uint32_t)> fnSlot{};
        std::function<void(uint32_t)> fnCopyCurrent{};
    };
    virtual CPresetReplyOptions cGetPresetReplyOptions() { return {}; }
    // The options of a family that keeps its presets whole beside its current settings: the presets of acInfos,
    // a preset's name field its memory information's pName (UnitReplies.h).
    template <auto pName, class TImage, class TImages, class TInfo, class TInfos>
    static CPresetReplyOptions cStoredPresetReplies(CPresetReplyOptions cOptions, const TImage& cCurrent,
                                                    TImages& cImages, const TInfo& cCurrentInfo, TInfos& acInfos);
    // The preset is no longer stored: it takes its default name and no recall flags, and is no longer the current
    // preset. The caller holds the device mutex.
    void vForgetPreset(uint32_t ulPreset);
    // A group of eight network channel names the unit sends, into its place in cNames: false, changing nothing,
    // for a reply too short or a group beyond the names.
    static bool bTakeNetworkNames(std::span<std::string> cNames, uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // The open panels show the device-level value lCode afresh.
    void vUpdatePanelsForDeviceValue(int32_t lCode);
    // Whether a preset reply of ulHeader bytes before its name names a preset of the family and a name it takes.
    bool bTakesPresetName(const CPresetReplyOptions& cOptions, uint32_t ulPayloadLength, const uint8_t* pchPayload,
                          uint32_t ulHeader);
    // The name of a preset reply of ulHeader bytes before it, into the preset's field.
    static void vTakePresetName(const CPresetReplyOptions& cOptions, const CPresetSlot& cSlot,
                                const uint8_t* pchPayload, uint32_t ulHeader);
    void vRedrawPresets(const CPresetReplyOptions& cOptions);
    // The edit of one value a unit reports. The value is tried on a copy of its block first, which holds it to its
    // range: the edit carries what the copy then answers, so that the change test and the links see the held value.
    // pbHeld, where given, tells whether the block keeps another value than the unit's.
    CControlMessage cUnitEdit(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lSubIndex,
                              int32_t lKind, int32_t lValue, bool* pbHeld = nullptr);
    // One value the unit reports, as cUnitEdit holds it, through the dispatcher with sending off: the settings copy,
    // the linked devices and the open panels follow, and nothing goes to the unit, whatever the hold changed (see
    // CUnitReport). bLock: the block's lock byte, which only some of the unit's records carry, so that reports are
    // not told apart by it.
    void vApplyFromUnit(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lSubIndex,
                        int32_t lKind, int32_t lValue, bool bLock = false);
    // One record of the unit being taken. When the outermost report on the device ends, each block or stored
    // preset's section the hold changed is settled as an episode of CHeldEpisodes: a new episode is told in one line
    // naming the block, the unit's values and the values shown; nothing goes back to the unit, which may run values
    // past our ranges. The caller holds the device mutex.
    class CUnitReport
    {
    public:
        explicit CUnitReport(CDSPDevice& cDevice) : m_cDevice(cDevice)
        {
            if (m_cDevice.m_ulReportDepth++ == 0)
                ++m_cDevice.m_ulReports;
        }
        ~CUnitReport()
        {
            if (--m_cDevice.m_ulReportDepth == 0)
                m_cDevice.vSettleHeldValues();
        }
        CUnitReport(const CUnitReport&) = delete;
        CUnitReport& operator=(const CUnitReport&) = delete;

    private:
        CDSPDevice& m_cDevice;
    };
    // The block a unit's value was held in, by the edit that applied the held value (or any edit of the block), with
    // what the hold changed where it was held whole (bHoldBlockNoting).
    void vNoteHeldBlock(const CControlMessage& cEdit, const HeldBlockNotes& vecNotes = {});
    // The same for the block at cPlace, by the first of its fields.
    void vNoteHeldBlock(const UnitRecords::CBlock& cFields, const UnitRecords::CPlace& cPlace,
                        const HeldBlockNotes& vecNotes = {});
    // A section of settings set ulSet (from 1 a stored preset) the unit sent (achSent, as it came) and what the hold
    // changed in it (CSectionBlockReader::m_pvecHeld), empty when nothing.
    void vNoteReportedSection(uint32_t ulSet, uint32_t ulSection, std::span<const uint8_t> achSent,
                              const HeldBlockNotes& vecHeld);
    // How the line about a held block names it: its channel's name, then the block ("compressor", "EQ band 3"); a
    // family with blocks of its own names those.
    virtual std::string strDescribeHeldBlock(const CProcObj& cBlock, const CControlBinding& cBinding);
    // The unit is asked for a channel's settings once more, by a read and never a write; a family that reads its
    // channels otherwise asks its own way.
    virtual void vReadChannelAgain(uint32_t ulChannel) { vQueueChannelRecordRequest(ulChannel); }
    // The channel part of that line: the channel's name, or its number where it has none.
    std::string strNameHeldChannel(const CControlBinding& cBinding);
    // One block of a unit's channel record at pchBlock, through vApplyFromUnit: its lock byte first with bWithLock,
    // then its fields, a threshold relative to lLevelTop.
    void vApplyRecordBlock(const UnitRecords::CBlock& cBlock, const uint8_t* pchBlock,
                           const UnitRecords::CPlace& cPlace, bool bWithLock = false, int32_t lLevelTop = 0);
    // The same for the block at the cursor of a whole record, which then moves past the block's ulBytes.
    void vApplyRecordBlock(const UnitRecords::CBlock& cBlock, CRecordCursor& cRead, uint32_t ulBytes,
                           const UnitRecords::CPlace& cPlace, bool bWithLock = false, int32_t lLevelTop = 0);
    // A block the unit reported, decoded whole and as it was sent, through vApplyFromUnit: the parameters of cFields
    // (its lock first with bWithLock) as the block answers them. A block that arrived out of its ranges counts as
    // held whatever it answers (a flag byte above 1 answers 1).
    void vApplyBlockValues(const CProcObj& cBlock, const UnitRecords::CBlock& cFields,
                           const UnitRecords::CPlace& cPlace, bool bWithLock);
    // The unit recalled the preset: the family takes it as its current settings, and its editor follows.
    void vTakeUnitRecall(uint32_t ulPreset);
    // The copy's part of a recall: the stored preset becomes the current settings as far as its recall flags allow;
    // nothing for a preset that is not stored.
    virtual void vApplyPresetRecall(uint32_t) {}
    // The editor shows its page again, graphs afresh; the System page again when it is the one shown.
    virtual void vRefreshPanel() {}
    virtual void vRefreshSystemPage() {}
    // A family's file function (TDevice&) on this device.
    template <class TDevice, auto pfnFile> static void vDeviceFile(CDSPDevice& cDevice)
    {
        pfnFile(static_cast<TDevice&>(cDevice));
    }
    // A family's file command, run once the device mutex is released, with Shift as the command took it.
    using FnFileCommand = void (*)(CDSPDevice&, bool);
    // The family's file function (TDevice&, with or without Shift) as a file command.
    template <class TDevice, auto pfnFile> static void vFileCommand(CDSPDevice& cDevice, bool bShift)
    {
        if constexpr (std::is_invocable_v<decltype(pfnFile), TDevice&, bool>)
            pfnFile(static_cast<TDevice&>(cDevice), bShift);
        else
            vDeviceFile<TDevice, pfnFile>(cDevice);
    }
    // What "Save preset file" runs in the family: whether its current settings hold locked parameters, the plain
    // save and the locked preset's save (none where null).
    struct CPresetFileSave
    {
        bool (*pfnHasLockedParameters)(CDSPDevice&) = nullptr;
        void (*pfnSave)(CDSPDevice&) = nullptr;
        void (*pfnSaveLocked)(CDSPDevice&) = nullptr;
    };
    // The "Save preset file" of a family whose current settings image is its member pImage, with its locked preset's
    // save where it has one.
    template <class TDevice, auto pImage, auto pfnSave, auto pfnSaveLocked = nullptr>
    static CPresetFileSave cPresetFileSave()
    {
        CPresetFileSave cSave{.pfnHasLockedParameters = [](CDSPDevice& cDevice)
                              { return (static_cast<TDevice&>(cDevice).*pImage).bHasLockedParameters(); },
                              .pfnSave = vDeviceFile<TDevice, pfnSave>};
        if constexpr (!std::is_null_pointer_v<decltype(pfnSaveLocked)>)
            cSave.pfnSaveLocked = vDeviceFile<TDevice, pfnSaveLocked>;
        return cSave;
    }
    // What the shared device commands work on in the family.
    struct CCommandOptions
    {
        // The family's table of command codes.
        std::span<const DeviceCommandCode> cCodes = {};
        // A device name longer than this is cut to whole characters within 49 bytes.
        size_t ulLongestUncutName = 50;
        // The row of the presets page's list that selects a preset (m_ulSelectedPreset), and the presets it shows.
        int32_t lSelectionRow = -1;
        uint32_t ulUserPresets = 0;
        // "Store" into a free slot stores at once, before the device mutex is released.
        bool bStoreFreeAtOnce = false;
        // The unit's AES setup byte and the bits its inputs use.
        uint8_t* pucAESSetup = nullptr;
        uint32_t ulAESBits = 8;
        // The page the editor shows once the module library is shown or hidden; -1 keeps the current page.
        int32_t lLibraryPage = -1;
        // The family's editor commands (bRunEditorCommand with its editor's class), offered a command before
        // vRunFamilyCommand (none where null); the channels the editor's channel selection picks from and names, and
        // the page that shows the main page's views.
        bool (CDSPDevice::*pfnRunEditorCommand)(EDeviceCommand, const CControlMessage&) = nullptr;
        uint32_t ulSelectableChannels = 0;
        uint32_t ulMainPage = 0;
        // A channel's name field and what sends the names once one changed; the family runs CHANNEL_NAME itself
        // where the field is null.
        std::function<std::span<char>(uint32_t)> fnChannelNameField = nullptr;
        std::function<void()> fnSendChannelNames = nullptr;
        // The channel command a PEQ reset sends through the dispatcher (none where 0), and the channels it takes
        // (any where negative).
        int32_t lResetEQCommand = 0;
        int32_t lResetEQChannels = -1;
        // A preset's name and a recall option set from the presets page; the family runs these commands where null.
        std::function<void(uint32_t, const CXPString&)> fnRenamePreset = nullptr;
        // The recall option changes the flag only of a stored preset and gives the row's flags.
        std::function<uint32_t(uint32_t, uint32_t, bool)> fnSetRecallOption = nullptr;
        // The routing wizard holds the routing mode (m_bRoutingWizardActive) while it runs.
        bool bWizardHoldsMode = false;
        // The family's files (none where null).
        FnFileCommand pfnOpenPresetFile = nullptr;
        FnFileCommand pfnOpenLibraryFile = nullptr;
        FnFileCommand pfnSaveLibraryFile = nullptr;
        CPresetFileSave cSavePresetFile = {};
    };
    virtual CCommandOptions cGetCommandOptions() { return {}; }
    // Whether a preset is stored on the unit.
    virtual bool bIsPresetStored(uint32_t) const { return false; }
    // "Identify": the unit flashes.
    virtual void vFlashID() {}
    // A recall from the presets page.
    virtual void vRecallPresetFromPanel(uint32_t ulPreset) { vRecallPreset(ulPreset); }
    // Runs a command the families share: the device name, identify, store, recall, delete and naming of the selected
    // preset, the preset selection and recall options, a channel's name, the reset, an AES bit, the lock, the module
    // library, the routing wizard, the PEQ reset and the family's files. False for any other command, which the
    // family runs.
    // Under the device mutex: whatever waits for the user runs once it is released.
    bool bRunSharedCommand(EDeviceCommand eCommand, const CControlMessage& cMessage);
    // The family's table of device-level value codes and where its values live (DeviceValues.h), and the
    // device-level values it answers itself.
    virtual CDeviceValueOptions cGetDeviceValueOptions() { return {}; }
    virtual CControlMessage cGetDeviceValue(const CControlMessage&) { return CControlMessage(); }
    // The edit access of the block a channel binding addresses; none where the family has none.
    bool bIsBlockParameterEnabled(const CControlMessage& cQuery);
    // The answer to a device-level value query whose code the family's table names (DeviceValues.h); none for a
    // code it does not name, which the family answers itself.
    std::optional<CControlMessage> oAnswerDeviceValue(const CControlMessage& cQuery,
                                                      const CDeviceValueOptions& cOptions);
    // The same for the commands the families run alike on their editor, a TPanel (EditorCommands.h): the channel
    // selection, the main page's views, the global EQ and the start of a preset's renaming.
    template <class TPanel> bool bRunEditorCommand(EDeviceCommand eCommand, const CControlMessage& cMessage);
    // A file command once the device mutex is released; false where the family has none.
    bool bRunFileCommand(FnFileCommand pfnFile);
    // A device-level command (a control message on channel -1): its code names the command in the family's table;
    // a row's work once the device mutex is released, else the shared ones run here, then the family's editor
    // commands, any other through vRunFamilyCommand.
    void vRunDeviceCommand(const CControlMessage& cMessage);
    virtual void vRunFamilyCommand(EDeviceCommand, const CControlMessage&) {}
    // The family's firmware window and upload: main thread, without the device mutex.
    virtual void vRunFirmwareUpgrade() {}
    // The family's channel-assignment window on a module library entry's data, which vLoadLibraryModule runs.
    virtual void vAssignLibraryModule(const CXPString&) {}
    // "Save preset file", once the device mutex is released (the file panel waits for the user): the plain save, or
    // with Shift the locked preset's save, refused with a word to the user while the current settings hold locked
    // parameters (read under the device mutex). Shift counts as the user holds it at the command, on the button.
    void vSavePresetFileAfterRelease(const CPresetFileSave& cSave);
    // The PIN a locked unit asks before its editor opens, unless its restricted-panel box is set; then the editor is
    // shown. False when the user gave no right PIN. Main thread, without the device mutex.
    bool bAskPanelPinThenShow();

    // Opens the image and asks the unit to start taking it, when the path names the family (pchFamilyToken):
    // false, after telling the user, for another family's file or one that cannot be read; false while an upload
    // runs. The progress starts at 0, reported to the family's window unless bReportStart is false.
    bool bStartFirmwareUpload(const std::wstring& strPath, const wchar_t* pchFamilyToken, bool bReportStart = true);
    // The unit's answers during an upload (100 to 103): each sends the next block, then the finish, then the
    // reboot. An error code ends the upload and tells the user. False for any other message; the caller holds
    // the device mutex.
    bool bHandleFirmwareReply(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // A unit that stopped answering ends a running upload, and the user is told.
    void vEndFirmwareUploadOnLoss();
    // Whether the last upload completed, once: the unit's finish reply sets it.
    bool bTakeFirmwareUploadSuccess();
    // After the family's firmware window: once an upload has completed, the newest image's version in the core's
    // firmware folder (slot ulFirmwareSlot) becomes the unit's, kept in ulVersion. Whether one had completed.
    bool bTakeUploadedFirmwareVersion(uint32_t ulFirmwareSlot, uint32_t& ulVersion);
    // Whether the core's firmware folder (slot ulFirmwareSlot) holds a newer image than the unit runs; never while
    // the unit's version is unknown (0).
    bool bIsNewerFirmwareIn(uint32_t ulFirmwareSlot);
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
        // A matrix a target names by its kind: the object of its crosspoints and the word its printed lines use.
        struct CMatrix
        {
            uint32_t ulKind;
            int32_t lObject;
            const char* pchName;
        };
        std::function<void(uint32_t)> fnRecallPreset;
        std::function<void(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)> fnApply;
        // Whether a target (kind, channel, input) names a point the unit has; a source selection's output is asked
        // as a crosspoint of the first matrix from input 0. Every target fits where null.
        std::function<bool(uint32_t, uint32_t, uint32_t)> fnFits = nullptr;
        // The unit's matrices, in the order a source selection sets them; the one matrix of kind 1 (object 1) where
        // not given.
        std::vector<CMatrix> vecMatrices = {{1, 1, "matrix"}};
        // The inputs a source selection sets on each output it names (the unit's inputs where 0), and whether an
        // on-state counts only for the matrix its kind names.
        uint32_t ulSourceInputs = 0;
        bool bOnStatesByKind = false;
    };
    // The targets of a wall panel's item (CONTROL_PANEL_ITEM) that name this processor by its MAC: a preset recall;
    // a gain or a mute of a channel's gain block (kind 0) or of a crosspoint of one of the matrices (its object on
    // the output's channel, the device id as index, the input as sub-index); a source selection, which leaves on
    // exactly the inputs the selected source names of each output it names, in every matrix. Each edit is printed.
    // An item whose counts do not fit its payload does nothing.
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
    static uint64_t ulReservePanelID();
    // The end of the outermost report: each block and section it noted is settled (CUnitReport).
    void vSettleHeldValues();
    // The value the unit sent for one parameter of a block, and whether the hold changed it.
    void vNoteReported(const CControlMessage& cEdit, int32_t lSent, bool bHeld, bool bLock);

    const uint64_t m_ulPanelID = ulReservePanelID();
    void vEndFirmwareUpload(const std::string& strReason);
    void vTakePresetDirectory(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // The unit's calibration answer and lock word, kept as the family's unit message options say.
    void vTakeCalibrationResult(uint32_t ulResult);
    void vTakeLockCode(uint32_t ulLockWord);
    void vTakePresetInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vTakePresetData(uint32_t ulPayloadLength, const uint8_t* pchPayload);

    bool m_bFirmwareUploadSucceeded = false;
    // Per preset of a read, the sections asked for and those arrived (bit s: section s): each is asked for once
    // however often its memory information arrives, and counts once.
    std::vector<uint32_t> m_vecSectionsRequested;
    std::vector<uint32_t> m_vecSectionsArrived;
    // The reports being taken, and what they brought so far of each block (by its first edit) and stored preset's
    // section (set, section): what the unit sent (a block's as parameter, kind and value), and whether the hold
    // changed it; a section's held blocks as its line tells them.
    struct CReported
    {
        CControlMessage cEdit;
        std::vector<int32_t> vecSent;
        bool bHeld = false;
        std::vector<std::string> vecHeld;
    };
    uint32_t m_ulReportDepth = 0;
    // The reports taken so far, counted as each outermost one begins.
    uint64_t m_ulReports = 0;
    // The blocks the user changed lately: when, and the report in which the unit was asked for the block again, if
    // it was. The unit may have sent a report before it took the edit that arrives after it: such a report says
    // nothing of what the unit runs, and the answer to the read it brings does.
    struct CUserEdit
    {
        std::chrono::steady_clock::time_point tEdit;
        std::optional<uint64_t> oAskedInReport;
    };
    std::map<const CProcObj*, CUserEdit> m_mapUserEdits;
    // Whether the unit's value for a parameter (cEdit, as held) may be one it sent before it took the user's edit of
    // the block: it differs from the block's, the edit is recent or still on its way, and the block has not been
    // read since. The block's channel is then read once again, and what the read brings is taken.
    bool bCrossesUserEdit(const CControlMessage& cEdit);
    std::map<const CProcObj*, CReported> m_mapReportedBlocks;
    std::map<std::pair<uint32_t, uint32_t>, CReported> m_mapReportedSections;
    // The episodes of held values, whose lines are bounded.
    CHeldEpisodes<const CProcObj*> m_cHeldBlocks;
    CHeldEpisodes<std::pair<uint32_t, uint32_t>> m_cHeldSections;
    // The line about a held block, from what the unit sent (cReported) and what the block now holds.
    std::string strHeldBlockLine(const CProcObj& cBlock, const CReported& cReported);
};
