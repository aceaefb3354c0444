#pragma once

#include "core/CControlMessage.h"
#include "core/CObjectProperties.h"
#include "core/CSnapshot.h"
#include "core/CXPRect.h"
#include "core/CXPString.h"
#include "core/Identifiers.h"
#include "devices/CCommsMessage.h"
#include "devices/CDeviceMutex.h"
#include "devices/CFirmwareImage.h"
#include "devices/DeviceTypeCodes.h"

#include <array>
#include <atomic>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CDeviceSocket;
class CDeviceTimer;
namespace boost::asio
{
class io_context;
}
namespace boost::system
{
class error_code;
}

class CBaseControlPanel;
class CCore;
class CGraphicsContext;
struct CCommsRecord;
class CGainTarget;
class CMuteTarget;
class CPresetTarget;
class CRemoteFile;
class CXPArchive;
struct CRemoteFileLoadSaveInfo;

// The six outputs a module's channels load into; -1 leaves a module channel unused.
using CModuleChannelSelection = std::array<int32_t, 6>;

// One networked unit: its identity, its connection's queue and the operations through which the core, the
// controls, the panels and the document reach every device family.
class CDevice : public CObjectProperties
{
public:
    static constexpr uint32_t DEVICE_HEADER_VERSION = 1;
    static constexpr uint32_t RECEIVE_BUFFER_SIZE = 4096;
    static constexpr uint32_t NO_PRESET = 0xFFFFFFFF;
    // A unit's current-preset byte holds the preset's number in bits 0-6, 0 for none, and bit 7 while it is changed
    // since. A number beyond the presets, as a unit may report it, names none either.
    static constexpr uint32_t ulPresetFromCurrentByte(uint8_t ucCurrentPreset, uint32_t ulNumPresets)
    {
        const uint32_t ulNumber = ucCurrentPreset & 0x7Fu;
        return ulNumber == 0 || ulNumber > ulNumPresets ? NO_PRESET : ulNumber - 1;
    }
    // Every family's row in a rack is this high.
    static constexpr uint32_t RACK_TILE_HEIGHT = 40;

    // The connection's numbers.
    static constexpr uint16_t DEVICE_PORT = 7077;
    static constexpr uint32_t CONNECT_TIMEOUT_MS = 3000;
    static constexpr uint32_t IDLE_POLL_MS = 100;
    // The tick count at which a message still waiting for its reply is sent again.
    static constexpr uint32_t RESEND_TICK = 11;
    // Resends of one message, or keep-alives without an acknowledgement, before the device is disconnected.
    static constexpr uint32_t MAX_RETRIES = 4;
    static constexpr uint32_t KEEP_ALIVE_INTERVAL_MS = 1000;
    // How long a request with the shortest time-out is waited for through its resends: an answer later than that
    // is one the connection had given up on.
    static constexpr uint32_t STRAY_HORIZON_MS = RESEND_TICK * (MAX_RETRIES + 1) * CCommsMessage::DEFAULT_TIMEOUT_MS;
    // Records of other units on the connection with no pause this long between them are one burst, printed once.
    static constexpr uint32_t ANOTHER_UNIT_PAUSE_MS = 3000;
    // After its own unit answered as itself, another unit's records are dropped this long before it is asked again.
    static constexpr uint32_t OWN_UNIT_TRUSTED_MS = 1000;
    // Once the user was told that another unit answers at the device's address, the device asks who answers there
    // after this wait, doubled after each answer of another unit up to the longest.
    static constexpr uint32_t ASK_AGAIN_FIRST_MS = 15000;
    static constexpr uint32_t ASK_AGAIN_LONGEST_MS = 60000;
    // After the connection was lost twice to one request that its unit never answered, the device waits this long
    // before it connects again on a discovery answer, doubled after each further loss up to the longest.
    static constexpr uint32_t RECONNECT_WAIT_FIRST_MS = 15000;
    static constexpr uint32_t RECONNECT_WAIT_LONGEST_MS = 60000;
    // Its own unit silent in discovery this long while another unit answered there has been away, and is asked at
    // once when it answers again.
    static constexpr uint32_t OWN_UNIT_AWAY_MS = 2000;

    CDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
            const MACAddress& cMACAddress);
    ~CDevice() override;
    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;

    // The device's header in a document: version 1, the name and the type code. A load of another version
    // reads only the version word; a type code other than the device's fails the archive and changes nothing.
    virtual void vSerialise(CXPArchive& cArchive);
    virtual std::unique_ptr<CSnapshotEntry> pcCreateSnapshot() { return nullptr; }
    virtual void vRecallSnapshot(const CSnapshotEntry&) {}
    virtual void vHandleDeviceMessage(uint32_t, uint32_t, const uint8_t*) {}
    virtual uint32_t ulGetNumNetworkInputs() { return 0; }
    virtual uint32_t ulGetNumNetworkOutputs() { return 0; }
    virtual uint32_t ulGetNumChannels() { return 0; }
    virtual uint32_t ulGetMaxChannels() { return 0; }
    virtual uint32_t ulGetNumInputs() { return 0; }
    virtual uint32_t ulGetNumOutputs() { return 0; }
    // The editor, built the first time it is asked for by a family that builds it late.
    virtual CBaseControlPanel* pcGetControlPanel() { return nullptr; }
    // The editor only if it is built: asking does not build one. Main thread, or under the device mutex.
    virtual CBaseControlPanel* pcGetBuiltPanel() { return pcGetControlPanel(); }
    virtual bool bCheckControlPanelPin() { return false; }
    // Draws the device's row of a rack into the rectangle and returns the row's height; without a context it
    // only returns the height.
    virtual uint32_t vDrawRackTile(CGraphicsContext* pcContext, const CXPRect& cRect) = 0;
    // Draws the device's tile of the system monitor with its top-left corner at the origin (the meters and,
    // unless bMetersOnly, the scale, name and frame) and returns the tile's width; without a context it only
    // measures. A family that shows no tile takes no room.
    virtual uint32_t ulDrawSysMonChannels(CGraphicsContext*, bool, const CXPPoint&) { return 0; }
    // Draws the meters for the tile rectangle; returns the rectangle they cover.
    virtual CXPRect vDrawSysMonMeters(CGraphicsContext&, const CXPRect&) { return CXPRect(); }
    // The channel's meter level in dB; false when the device has none to give.
    virtual bool bGetChannelMeterLevel(uint32_t, float&) { return false; }
    virtual void vSetParameter(const CControlMessage&, bool, bool) {}
    // The user changed what the binding addresses (an edit that goes to the unit).
    virtual void vTookUserEdit(const CControlMessage&) {}
    virtual CControlMessage cGetParameter(const CControlMessage&) { return CControlMessage(); }
    virtual bool bIsParameterEnabled(const CControlMessage&) { return false; }
    virtual bool bIsParameterLocked(const CControlMessage&) { return false; }
    virtual bool bIsParameterReadOnly(const CControlMessage&) { return false; }
    // Starts the connection to the unit through the network context: connects, then the family queues what it
    // sends on connecting. Once the user was told that another unit answers at the address, it connects without a
    // word only to ask who answers, and the family's messages wait until its own unit answers as itself. Does
    // nothing while online or asking; without an address only the mode is kept and the queue emptied. Main thread;
    // takes the device mutex.
    virtual void vGoOnline(boost::asio::io_context& cIOContext, uint32_t ulGoOnlineMode);
    // Ends the connection and posts the offline event. Once it returns no handler of the connection touches the
    // device again, so an offline device may be destroyed. Main thread, without the device mutex, which it takes.
    virtual void vGoOffline();
    // Counts one settings section of a full read; the last one ends the read.
    virtual void vLoadProgressStep();
    // Ends a full read that cannot end by its count any more, every request of it answered or given up: the
    // device stops loading and the user is told that some settings were not read.
    void vEndIncompleteLoad();
    // What the user is then told.
    static std::string strIncompleteLoadText(const std::string& strDeviceName);
    virtual bool bConfirmModuleLoad(const CModuleChannelSelection&) { return false; }
    virtual void vLoadModule(const uint8_t*, uint32_t, const CModuleChannelSelection&, bool) {}
    virtual void vLoadModuleFile(const std::wstring&, const CModuleChannelSelection&, bool) {}
    virtual bool bAreChannelsUnlinked(const CModuleChannelSelection&) { return false; }
    virtual bool bIsLocked() { return false; }
    // Opens the image and starts sending it; true when the upload started. A family without firmware loads
    // starts nothing.
    virtual bool vStartFirmwareUpgrade(const std::wstring&) { return false; }
    virtual uint32_t ulGetFirmwareVersion() { return 0; }
    virtual bool bIsFirmwareUpdateAvailable() { return false; }
    virtual CXPString strGetStatusText();
    virtual void vReservedHook() {}
    virtual void vEndRoutingWizard() {}
    virtual uint32_t ulGetDeviceFamily() { return 0; }
    virtual CXPString strGetChannelName(uint32_t) { return CXPString(); }
    // Bit 0: carry the change over to the device's link members.
    virtual uint32_t ulGetLinkFlags(const CControlMessage&) { return 1; }
    virtual void vRecallPreset(uint32_t) {}
    virtual uint32_t ulGetCurrentPreset() { return NO_PRESET; }
    // The rectangle of the meters inside the device's system-monitor tile.
    virtual CXPRect cGetSysMonTileRect(const CXPRect&) { return CXPRect(); }
    virtual void vCopyDeviceSettings(CDevice*, uint32_t) {}
    virtual void vCopyChannelSettings(CDevice*, uint32_t, uint32_t, uint32_t) {}
    virtual CXPString strGetPresetDescription(uint32_t) { return CXPString(); }
    virtual void vGetPresetList(std::vector<CPresetTarget>&) {}
    virtual CXPString strGetGainDescription(uint32_t, uint32_t, uint32_t) { return CXPString(); }
    virtual void vGetGainList(std::vector<CGainTarget>&, uint32_t) {}
    virtual CXPString strGetMuteDescription(uint32_t, uint32_t, uint32_t) { return CXPString(); }
    virtual void vGetMuteList(std::vector<CMuteTarget>&) {}
    virtual bool bIsConfigValid() { return true; }
    // Another device of the document: its id, MAC address and type code.
    virtual void vResolveDeviceReference(uint32_t, const MACAddress&, uint32_t) {}
    virtual void vStartRemoteFileStore(CRemoteFile&, CRemoteFileLoadSaveInfo&) {}
    virtual void vDeleteRemoteFile() {}
    virtual bool bHasRemoteFile() { return false; }
    virtual CRemoteFile* pcGetRemoteFile() { return nullptr; }
    virtual void vStorePreset(uint32_t) {}
    virtual void vStoreSelectedPreset() {}
    virtual void vDeletePreset(uint32_t) {}
    virtual void vToggleSampleRate() {}
    virtual void vResetSettings() {}
    virtual void vRunRoutingWizard() {}
    // Takes the message over. Every queued repeat of it goes; then it goes directly behind the head of a
    // queue that is not empty, else at the tail. The caller holds the device mutex. On an idle connection the
    // message leaves as soon as the last send is one message interval old, from the caller's thread if it is due.
    virtual void vAddCommsMessage(std::unique_ptr<CCommsMessage> pcMessage);
    // The paste command of a context menu and the channel it was opened on.
    virtual void vPasteSettings(uint32_t, uint32_t) {}
    // True when the record counts as an acknowledgement.
    virtual bool bHandleChannelMessage(const CCommsMessage&) { return false; }
    // A record the unit sends only in answer to a request: one that answers nothing outstanding is dropped.
    virtual bool bIsAnswerOnly(const CCommsRecord&) { return false; }
    // The record that answered the outstanding message, before it is handled: true when the family took it whole,
    // and it is handled no further. The caller holds the device mutex.
    virtual bool bTakeAnswer(const CCommsMessage&, const CCommsRecord&) { return false; }
    virtual void vSyncSettingsOnConnect(uint32_t) {}
    virtual void vSetPresetModified(uint32_t) {}
    // The connection gave the unit up; called with the device mutex held, before the offline event.
    virtual void vConnectionLost() {}
    // The unit only acknowledged the request for data through every resend, and the request was dropped; called
    // with the device mutex held.
    virtual void vRequestGivenUp(const CCommsMessage&) {}
    // The connection resent a message, or a record came twice or out of turn: an answer that arrived since the last
    // horizon may have been a stray. Called with the device mutex held, before the record is handled.
    virtual void vStrayAnswerSeen() {}
    // Whether a late or repeated answer may still arrive: from a resend, a repeated answer or one out of turn until
    // the answers have come in turn for a horizon of the request's waits. The caller holds the device mutex.
    bool bStrayAnswerPossible() const { return std::chrono::steady_clock::now() < m_tStraysUntil; }

    // The name the unit reports. Panels read the name on the main thread without the device, so off the main
    // thread the change is handed there and made under the device mutex; on it the caller holds the mutex.
    void vTakeNameFromUnit(const CXPString& strName);
    // Where the payload of a device-information record (the answer to GET_DEVICE_INFO, and a discovery answer)
    // holds the MAC address of the unit that sent it.
    static constexpr uint32_t DEVICE_INFO_MAC_OFFSET = 60;
    // Whether a device-information record is another unit's: it names a MAC address other than the device's, and
    // nothing of it may be taken. A device whose address is still all zero (added offline, not matched yet) has no
    // identity to keep; a record too short to name an address is left to its reader. The caller holds the device
    // mutex.
    bool bIsAnotherUnitsInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload) const;
    // A discovery answer naming another non-zero MAC address came from the device's address: while the device is
    // online it is heard as if on the device's connection, and true is returned; the device then decides whose
    // address it is. False when it is no concern of the device. Main thread; takes the device mutex.
    bool bHearAnswerAtItsAddress(const MACAddress& cReported);
    // Its own unit answered discovery from the address while the device is offline: whether to connect now. Once the
    // user was told that another unit answers at that address, the device connects only to ask who answers there,
    // and only when that is due, or at once when its own unit comes back after another unit answered discovery
    // there. Main thread; takes the device mutex.
    bool bConnectOnOwnAnswer(const std::string& strAddress);
    // The unit's address and the local interface it is reached through. Takes the device mutex.
    void vSetAddresses(const std::string& strIPAddress, const std::string& strLocalIPAddress);
    // Deletes every queued message; the outstanding one stays.
    void vClearMessageQueue();
    // Runs the work on the device: on the main thread at once, from any other thread through the main-thread queue,
    // in order with the events posted after it and dropped when the device has left the document by then. Panels
    // take no lock, so a handler reaches its device's panel only this way.
    void vRunOnMainThread(std::function<void(CDevice&)> fnWork);
    // Runs the work on the device later on the main thread, once whatever holds the device now has let it go;
    // dropped when the device has left the document by then. For work that waits for the user.
    void vRunAfterRelease(std::function<void(CDevice&)> fnWork);
    // Queues the global mute state (1 muted, 0 not) for the unit. The caller holds the device mutex.
    void vSendGlobalMute(uint32_t ulMute);
    // The round status lamp of a rack unit in the rectangle: 0 red, 1 green, 2 yellow, anything else black,
    // fading from opaque at the centre to nearly clear at the rim.
    static void vDrawStatusLamp(CGraphicsContext& cContext, uint32_t ulColour, const CXPRect& cRect);

    // The brand and output naming of the device's model, from its type code.
    bool bIsKobDevice() const { return ::bIsKobDevice(m_ulDeviceType); }
    bool bIsQovDevice() const { return ::bIsQovDevice(m_ulDeviceType); }
    bool bIsBrellinDevice() const { return ::bIsBrellinDevice(m_ulDeviceType); }
    bool bIsOskerDevice() const { return ::bIsOskerDevice(m_ulDeviceType); }
    bool bIsNuvDevice() const { return ::bIsNuvDevice(m_ulDeviceType); }
    bool bIsTandrelDevice() const { return ::bIsTandrelDevice(m_ulDeviceType); }
    bool bIsFumDevice() const { return ::bIsFumDevice(m_ulDeviceType); }
    bool bIsPilskDevice() const { return ::bIsPilskDevice(m_ulDeviceType); }
    bool bIsDruDevice() const { return ::bIsDruDevice(m_ulDeviceType); }
    bool bIsGravenDevice() const { return ::bIsGravenDevice(m_ulDeviceType); }
    bool bIsOssinDevice() const { return ::bIsOssinDevice(m_ulDeviceType); }
    bool bHasLetteredOutputs() const { return ::bHasLetteredOutputs(m_ulDeviceType); }

    CCore* m_pcCore;
    CXPString m_strName;
    std::string m_strIPAddress;
    std::string m_strLocalIPAddress;
    MACAddress m_cMACAddress;
    // Written under the device mutex; read anywhere.
    std::atomic<bool> m_bOnline = false;
    uint32_t m_ulDeviceType;
    uint32_t m_ulDeviceID;
    // The image being sent during a firmware upgrade.
    CFirmwareImage m_cFirmwareImage;
    bool m_bFirmwareUpgradeActive = false;
    bool m_bLoadingSettings = false;
    uint32_t m_ulLoadSteps = 0;
    uint32_t m_ulLoadStepsDone = 0;
    std::unique_ptr<CDeviceSocket> m_pcSocket;
    std::unique_ptr<CDeviceTimer> m_pcTimer;
    // Times the first period of a message sent on the caller's thread: a fresh wait there never cancels one
    // pending on m_pcTimer, which would wake the communications thread.
    std::unique_ptr<CDeviceTimer> m_pcSendTimer;
    boost::asio::io_context* m_pcIOContext = nullptr;
    // Made with the first receive: a device that never goes online keeps none.
    std::unique_ptr<std::array<uint8_t, RECEIVE_BUFFER_SIZE>> m_pcReceiveBuffer;
    // Guards the queue, the outstanding message, the counters and the family's settings copy. Not recursive.
    CDeviceMutex m_cMutex;
    // Every time-out of the connection is counted on the steady clock: a wall clock set back would stretch them.
    std::chrono::steady_clock::time_point m_tLastACK;
    // Unset until the first idle poll.
    std::chrono::steady_clock::time_point m_tLastPoll;
    // The local wall clock, only to print when the last acknowledgement and poll came.
    std::function<boost::posix_time::ptime()> m_fnWallClock = []
    { return boost::posix_time::microsec_clock::local_time(); };
    // Resends of the outstanding message, which only its reply clears; while idle, keep-alives since the last
    // acknowledgement.
    uint32_t m_ulRetries = 0;
    // Poll periods the outstanding message has waited for its reply; 0 when not waiting.
    uint32_t m_bExpectingReply = 0;
    // The unit acknowledged the outstanding request for data without the data.
    bool m_bOutstandingRefused = false;
    uint32_t m_ulGoOnlineMode = 0;
    std::unique_ptr<CCommsMessage> m_pcOutstandingMessage;
    std::deque<std::unique_ptr<CCommsMessage>> m_cMessageQueue;
    // When the last datagram left and the interval it asks before the next one.
    std::chrono::steady_clock::time_point m_tLastSend;
    uint32_t m_ulSendInterval = CCommsMessage::DEFAULT_TIMEOUT_MS;
    // The messages sent from the queue since the device was made, resends included, and the sum of their time-outs:
    // the pacing alone keeps a run of them from taking less.
    uint64_t m_ulMessagesSent = 0;
    uint64_t m_ulTimeoutsSentMs = 0;
    // Until when a late or repeated answer may still arrive.
    std::chrono::steady_clock::time_point m_tStraysUntil;
    // Channel, block and id of the message last answered; a record that names them again repeats its answer.
    std::unique_ptr<CCommsMessage> m_pcLastAnswered;
    // The MAC address of another unit heard on the connection, from then until the device's own unit answers the
    // device's request for its information, and not after another unit's answer; empty otherwise. Meanwhile the device
    // takes nothing from the connection and sends nothing but that request.
    std::optional<MACAddress> m_cAnotherUnit;
    // Another unit that answered that request; the device leaves the address to it when the request's resends run
    // out without an answer of its own unit.
    std::optional<MACAddress> m_cAnsweredByAnother;
    // When another unit's record was last heard, and when its own unit last answered that request as itself.
    std::chrono::steady_clock::time_point m_tAnotherUnitHeard;
    std::chrono::steady_clock::time_point m_tOwnUnitAnswered;
    // The other unit the user was told answers at the device's address; kept until its own unit answers on the
    // connection as itself, or the core goes offline.
    std::optional<MACAddress> m_cToldOfAnotherUnit;
    // Connected only to ask who answers at the address: the device stays offline, and says nothing, until its own
    // unit answers as itself.
    bool m_bAskingWhoAnswers = false;
    // Its own unit answered that ask. No timing tells a late answer to a discovery broadcast from the answer to the
    // ask, so the device comes online only when the ask's sends have run out and no other unit answered meanwhile.
    bool m_bOwnUnitAnsweredAsk = false;
    // Another unit answered since the request asking who answers last left: its own unit's answer after it may be
    // its answer to a broadcast, and is not taken.
    bool m_bAnotherAnsweredSend = false;
    // The request the connection was last lost to, never answered through its resends, and how often in a row; from
    // the second loss the read ends saying so and the device waits before it connects again.
    std::unique_ptr<CCommsMessage> m_pcLostTo;
    uint32_t m_ulLossesToIt = 0;
    std::chrono::steady_clock::time_point m_tReconnectAt;
    uint32_t m_ulReconnectWaitMs = RECONNECT_WAIT_FIRST_MS;
    // When the device may ask again, and how long it waits after that.
    std::chrono::steady_clock::time_point m_tAskAgain;
    uint32_t m_ulAskAgainMs = ASK_AGAIN_FIRST_MS;
    // When its own unit last answered discovery while the device was offline, and whether another unit answered
    // there since the user was told.
    std::chrono::steady_clock::time_point m_tOwnUnitDiscovered;
    bool m_bAnotherUnitDiscovered = false;

protected:
    // Where a family puts a message it queues, once every queued repeat of it is gone.
    enum class EQueueRule
    {
        // Directly behind the head of a queue that is not empty, else at the tail.
        BEHIND_HEAD,
        // At the tail; while settings load, every message but a device-level GET_PRESET_DATA goes behind the
        // head instead, so edits overtake the queued section requests, which keep their order.
        PROCESSOR,
        // At the tail.
        TAIL,
        // At the head: it leaves next.
        HEAD
    };
    // The one queue of every family; the caller holds the device mutex.
    void vQueueCommsMessage(std::unique_ptr<CCommsMessage> pcMessage, EQueueRule eRule);

private:
    // What a connection's handlers reach the device through. A handler runs only while the gate is open and
    // holds the gate's mutex, then the device mutex, for its whole run; closing the gate under both mutexes
    // leaves every later handler of that connection without the device.
    struct CHandlerGate
    {
        explicit CHandlerGate(CDevice* pcDevice) : m_pcDevice(pcDevice) {}
        std::mutex m_cMutex;
        CDevice* m_pcDevice;
    };

    // A completion handler that runs the member function through the current gate. When the gate has closed it
    // only reports a cancellation with pchCancelled.
    template <typename... Args> auto fnThroughGate(void (CDevice::*pfnHandler)(Args...), const char* pchCancelled);

    void vConnect();
    void vDisconnect();
    void vSendNextMessage();
    void vStartMessageTimer(uint32_t ulMilliseconds);
    // Sends the head of the queue, or arms the timer for it, when nothing is outstanding.
    void vWakeIdleConnection();
    // Sends the head of the queue on the caller's thread and arms the send timer for its first period, as the
    // send's completion would.
    void vSendHeadAtOnce();
    // The head of the queue leaves once the last send is one interval old: at once, or by the timer.
    void vSendHeadWhenPaced();
    void vStartReceive();
    void vSendOutstandingMessage();
    // The outstanding request for data that the unit only acknowledged through every resend is dropped, and the
    // connection carries on: the unit lives, but has nothing to give for it.
    void vGiveUpOutstandingMessage();
    void vSendKeepAlive();
    // Strays are possible for the horizon of a message of that time-out from now.
    void vNoteStraySign(uint32_t ulTimeout);
    // Whether a record that answers nothing outstanding names the last answered message or the outstanding one.
    bool bIsRepeatOrOutOfTurn(const CCommsRecord& cRecord) const;
    // Closes the socket and the timer and closes the gate; the caller holds the gate's and the device's mutex.
    void vStopConnection();

    void vConnectHandler(const boost::system::error_code& cError);
    void vOnConnectTimeout(const boost::system::error_code& cError);
    // ulSend is the count of messages sent when this one left.
    void vWriteHandler(const boost::system::error_code& cError, uint64_t ulSend);
    // bFromUnit: the datagram came from the unit's address and port.
    void vReadHandler(const boost::system::error_code& cError, size_t ulBytes, bool bFromUnit);
    void vOnTimeout(const boost::system::error_code& cError);
    // A wait armed as number ulArmed; only the latest one counts.
    void vOnTimerExpiry(const boost::system::error_code& cError, uint64_t ulArmed);
    // Handles one received record; true when it counts as an acknowledgement.
    bool bHandleRecord(const CCommsRecord& cRecord);
    // The MAC address a device-information payload names; false when it is too short to name one.
    static bool bReadReportedMAC(uint32_t ulPayloadLength, const uint8_t* pchPayload, MACAddress& cReported);
    // Another unit's device information was heard, bAnswers when it answered the request that asks who answers. It
    // is printed once a burst and never after the user was told; unless its own unit answered as itself a moment
    // ago, the device asks who answers (vAskWhoAnswers).
    void vHearAnotherUnit(const MACAddress& cReported, bool bAnswers);
    // What was on its way goes back to the head of the queue, and the device asks for its information before
    // anything else, taking nothing from the connection until its own unit answers.
    void vAskWhoAnswers(const MACAddress& cReported);
    // Its own unit answered as itself: the device takes the connection again, and one that was only asking comes
    // online and reads its unit.
    void vOwnUnitAnswered();
    // The request for the device's information was answered only by another unit through its resends: the user is
    // told once, and the device goes offline as when its unit stops answering.
    void vLeaveToAnotherUnit(const MACAddress& cReported);
    // The next time the device may ask who answers at the address, and the wait after that.
    void vAskAgainLater();
    // The outstanding request went unanswered through its resends: the device disconnects, and from the second loss
    // to the same request the read ends saying so and the device waits before it connects again.
    void vLoseToUnansweredRequest();
    // Its reply came: the waits the losses to it set are over.
    void vForgetLosses();

    // Replaced on the main thread only, by vGoOnline once the previous connection has closed it.
    std::shared_ptr<CHandlerGate> m_pcGate;
    // Counts the waits armed on the timer: a wait that was replaced or cancelled may still complete without an
    // error when it had already expired.
    uint64_t m_ulTimerArmed = 0;
};
