#pragma once

#include <cstdint>
#include <memory>

struct CCommsRecord;

// One record to or from a device: a 16-byte header of four little-endian words (channel, block, message id,
// payload length) followed by the payload, with the queue's sending rules.
class CCommsMessage
{
public:
    static constexpr uint32_t HEADER_SIZE = 16;
    static constexpr uint32_t DEFAULT_TIMEOUT_MS = 30;

    CCommsMessage() = default;
    CCommsMessage(const CCommsMessage& cOther);
    CCommsMessage& operator=(const CCommsMessage& cOther);

    // Writes the header and copies the payload; clears m_bNoRepeatCheck, m_bOnlyConfirmsUnit and the reply rule, and
    // sets the part addressed to the preset a device-level preset request names, else to none. The caller sets
    // m_ulTimeout and m_bNoRepeatCheck afterwards when the message needs them.
    void vBuild(int32_t lChannel, uint32_t ulBlock, uint32_t ulMessageID, uint32_t ulPayloadLength,
                const void* pchPayload, bool bWaitForReply);

    // The fixed records every family shares; each sets the 30 ms time-out.
    // Repeats the channel, block and id of the acknowledged record; payload the word 2222; no reply.
    void vBuildAcknowledgement(int32_t lChannel, uint32_t ulBlock, uint32_t ulMessageID);
    // Device-level, block 0, payload 0, no reply.
    void vBuildKeepAlive();
    // The discovery request: device-level GET_DEVICE_INFO, block 0, payload 0, waits for its reply.
    void vBuildDeviceInfoRequest();
    // Device-level SET_GLOBAL_MUTE, block 0, payload 1 (muted) or 0, waits for its reply.
    void vBuildGlobalMute(uint32_t ulMute);

    // True when both have equal channel, block, id, payload length and part addressed, and the queued one may be
    // replaced.
    static bool bIsRepeatOf(const CCommsMessage& cQueued, const CCommsMessage& cAdded);

    // Whether a received record answers this message: same channel, block and id, and either an acknowledgement
    // (unless the message asks for data) or, when the reply rule asks for it, the message's first m_ulEchoWords
    // payload words repeated in a payload of at least m_ulLeastReplyBytes, which with m_bCountedReply carries every
    // byte its first word counts behind it. The payload length is compared only by that rule.
    bool bIsAnsweredBy(const CCommsRecord& cRecord) const;
    // Whether the record is a plain acknowledgement of this message that does not answer it: it asks for data.
    bool bIsRefusedBy(const CCommsRecord& cRecord) const;

    const uint8_t* pchGetPayload() const { return m_pchBuffer ? m_pchBuffer.get() + HEADER_SIZE : nullptr; }

    uint32_t m_ulSize = 0;
    std::unique_ptr<uint8_t[]> m_pchBuffer;
    bool m_bWaitForReply = false;
    bool m_bNoRepeatCheck = false;
    // The part of its block a record addresses where its payload names it (a filter's band, a crosspoint's input),
    // or the preset a device-level preset request names (vBuild reads it): a record of another part or preset is no
    // repeat, though its header is the same, and must not be dropped.
    int32_t m_lIndex = 0;
    int32_t m_lSubIndex = 0;
    uint32_t m_ulTimeout = DEFAULT_TIMEOUT_MS;
    // The reply rule: requests whose answers name what they answer, so a late or repeated answer to an earlier
    // request of the same id, or one too short to use, completes nothing.
    uint32_t m_ulEchoWords = 0;
    uint32_t m_ulLeastReplyBytes = 0;
    // An answer that counts what follows its first word and carries less is damaged: it answers nothing.
    bool m_bCountedReply = false;
    // A request for data: a plain acknowledgement leaves it waiting, to be sent again.
    bool m_bNeedsData = false;
    // The connection's own question who answers at the unit's address: its answer only confirms the unit and is taken
    // no further.
    bool m_bOnlyConfirmsUnit = false;
    int32_t m_lChannel = 0;
    uint32_t m_ulBlock = 0;
    uint32_t m_ulMessageID = 0;
    uint32_t m_ulPayloadLength = 0;
};
