#pragma once

#include "core/CControlBinding.h"
#include "core/CControlMessage.h"
#include "core/CXPRect.h"
#include "core/CXPString.h"

#include <cstdint>
#include <vector>

class CBaseControlPanel;
class CDevice;
class CXPArchive;

// A group of devices or of channels whose edits are carried over to each other. Object and parameter links
// are kept and stored but carry nothing over.
class CLink
{
public:
    static constexpr int32_t KIND_DEVICE = 0;
    static constexpr int32_t KIND_CHANNEL = 1;
    static constexpr int32_t KIND_OBJECT = 2;
    static constexpr int32_t KIND_PARAMETER = 3;

    // The option word: a mode in the low two bits, then what "Link All Except" leaves out.
    static constexpr int32_t OPTION_LINK_ALL = 1;
    static constexpr int32_t OPTION_LINK_ALL_EXCEPT = 2;
    static constexpr int32_t OPTION_MODE_MASK = 3;
    static constexpr int32_t OPTION_INPUT_GAINS = 4;
    static constexpr int32_t OPTION_INPUT_COMPRESSORS = 8;
    static constexpr int32_t OPTION_INPUT_EQ = 16;
    static constexpr int32_t OPTION_INPUT_DELAYS = 32;
    static constexpr int32_t OPTION_INPUT_DEQ = 64;
    static constexpr int32_t OPTION_MATRIX = 128;
    static constexpr int32_t OPTION_OUTPUT_GAINS = 256;
    static constexpr int32_t OPTION_OUTPUT_LIMITERS = 512;
    static constexpr int32_t OPTION_OUTPUT_EQ = 1024;
    static constexpr int32_t OPTION_OUTPUT_DELAYS = 2048;
    static constexpr int32_t OPTION_OUTPUT_DEQ = 4096;
    static constexpr int32_t OPTION_INPUT_GEQ = 8192;

    // Bits of a device's link behaviour for a request (CDevice::ulGetLinkFlags).
    static constexpr uint32_t LINK_FLAG_COPY = 1;
    static constexpr uint32_t LINK_FLAG_WARN = 8;

    explicit CLink(int32_t lKind = KIND_DEVICE) : m_lKind(lKind) {}

    // Device link: the target's device is a member. Channel link: the target's device and channel are.
    bool bIsMember(const CControlMessage& cMessage) const;
    // All six words 0 when the index is not below the member count.
    CControlBinding cGetMember(uint32_t ulIndex) const;
    // Nothing when the index is not below the member count. Takes the core's list lock.
    void vRemoveMember(uint32_t ulIndex);
    // Re-sends a change of one member to every other member that the option word and the reference member's
    // device let it reach, through the dispatcher with links off so that nothing is carried over twice. Each member
    // is sent the value as it was set; its own block holds it to its range.
    void vApplyToMembers(const CControlMessage& cMessage, std::vector<CXPRect>& cRects,
                         CBaseControlPanel* pcSourcePanel, bool bSend, bool bExempt) const;

    // Archive form: int32 version 1, kind, member count, the members, the name, the option word. False for
    // another version or a damaged record.
    bool bSerialise(CXPArchive& cArchive);
    // int32 version 1, then the six words. Another version fails the archive.
    static void vSerialiseMember(CControlBinding& cMember, CXPArchive& cArchive);

    int32_t m_lKind = KIND_DEVICE;
    // Each member is named by six words laid out as a binding; the first is the reference member.
    std::vector<CControlBinding> m_cMembers;
    CXPString m_strName;
    int32_t m_lOptions = 0;

private:
    // Whether a change passes to other members, judged against the reference member's device.
    bool bPassesCopyTest(const CControlMessage& cMessage, CDevice& cReference) const;
};
