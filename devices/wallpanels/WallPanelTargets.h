#pragma once

#include "core/CXPArchive.h"
#include "core/Identifiers.h"
#include "drawing/CXPColour.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// What the wall-panel pages act on. A target whose MAC is all zero names its processor by device id alone until
// the processor is matched on the network; with a MAC it names the processor by MAC.

// One preset of one processor.
class CPresetTarget
{
public:
    MACAddress m_cMAC{};
    uint32_t m_ulPreset = 0;
    uint32_t m_ulDeviceID = 0;

    uint32_t ulGetDeviceID() const { return m_ulDeviceID; }
};

// One gain point of one processor; also a meter point and an output or source of a source select.
class CGainTarget
{
public:
    MACAddress m_cMAC{};
    int32_t m_lTypeCode = 0;
    // 0 channel, 1 matrix cross-point, 12 network matrix cross-point.
    int32_t m_lObjectCode = 0;
    // The output for a cross-point; inputs first, then outputs.
    int32_t m_lChannel = 0;
    // The input for a cross-point.
    int32_t m_lIndex = 0;
    int32_t m_lState = 0;
    int32_t m_lDeviceID = 0;

    uint32_t ulGetDeviceID() const { return static_cast<uint32_t>(m_lDeviceID); }
    // Whether this point is the listed one: by MAC when this one has a MAC, else by device id; and by object
    // code, channel and index.
    bool bMatches(const CGainTarget& cListed) const;
};

// One mute point of one processor; the state word is the mute state a routing change applies.
class CMuteTarget : public CGainTarget
{
};

// A named list of gain points: a state of a source select or a row of a source list.
struct CSourceListEntry
{
    std::string m_strName;
    std::vector<CGainTarget> m_vGains;
};

// A command a wall panel sends to an address by UDP or TCP.
struct CIPCommandInfo
{
    static constexpr size_t NAME_SIZE = 16;
    static constexpr size_t COMMAND_SIZE = 300;

    uint8_t m_ucEnabled = 0;
    // NUL-terminated.
    std::array<char, NAME_SIZE> m_achName{};
    std::array<uint8_t, COMMAND_SIZE> m_achCommand{};
    int32_t m_lCommandLength = 0;
    // The first octet in the most significant byte: 192.168.0.100.
    uint32_t m_ulIPAddress = 0xC0A80064;
    int32_t m_lPort = 1992;
    // 0 hex, 1 ASCII.
    int32_t m_lFormat = 0;
    // 0 UDP, 1 TCP.
    int32_t m_lProtocol = 0;

    // At most 15 bytes are kept.
    void vSetName(const std::string& strName);
    // A new button of an IP-command item.
    static CIPCommandInfo cNewButton(const std::string& strName);
};

// A command's format, name, command, command length, address, port and protocol, by the archive's mode. A command
// read from a file has its name cut to its last byte, and a command length outside 0..300 fails the archive.
void vSerialiseIPCommand(CIPCommandInfo& cInfo, CXPArchive& cArchive);

// u32 length and the bytes, by the archive's mode.
void vSerialiseString(std::string& strValue, CXPArchive& cArchive);
// u32 version 1, then alpha, red, green, blue; another version read leaves the colour as it was.
void vSerialiseColour(CXPColour& cColour, CXPArchive& cArchive);
// The colour of an item created without one.
inline constexpr CXPColour OPAQUE_BLACK{255, 0, 0, 0};

// The order in which an item kind and version stores the six words of a gain or mute target after its MAC.
using TargetWordOrder = std::initializer_list<int32_t CGainTarget::*>;
inline constexpr TargetWordOrder TYPE_CODE_FIRST = {&CGainTarget::m_lTypeCode, &CGainTarget::m_lObjectCode,
                                                    &CGainTarget::m_lChannel,  &CGainTarget::m_lIndex,
                                                    &CGainTarget::m_lState,    &CGainTarget::m_lDeviceID};

// The older orders of the Gir pages, and of the Vyb source select's first version.
inline constexpr TargetWordOrder STATE_BEFORE_TYPE_CODE = {&CGainTarget::m_lObjectCode, &CGainTarget::m_lChannel,
                                                           &CGainTarget::m_lIndex,      &CGainTarget::m_lState,
                                                           &CGainTarget::m_lTypeCode,   &CGainTarget::m_lDeviceID};
inline constexpr TargetWordOrder TYPE_CODE_BEFORE_STATE = {&CGainTarget::m_lObjectCode, &CGainTarget::m_lChannel,
                                                           &CGainTarget::m_lIndex,      &CGainTarget::m_lTypeCode,
                                                           &CGainTarget::m_lState,      &CGainTarget::m_lDeviceID};
inline constexpr TargetWordOrder POINT_AND_STATE = {&CGainTarget::m_lObjectCode, &CGainTarget::m_lChannel,
                                                    &CGainTarget::m_lIndex, &CGainTarget::m_lState};
inline constexpr TargetWordOrder POINT_TYPE_CODE_AND_STATE = {&CGainTarget::m_lObjectCode, &CGainTarget::m_lChannel,
                                                              &CGainTarget::m_lIndex, &CGainTarget::m_lTypeCode,
                                                              &CGainTarget::m_lState};

// Reads an int32 count of entries that take at least ulMinEntrySize bytes each. Below 1 gives no entries; a count
// that what remains cannot hold fails the archive.
bool bReadEntryCount(CXPArchive& cArchive, uint32_t& ulCount, uint32_t ulMinEntrySize);

// Stores the count and every entry, or loads the count and appends each entry read whole.
template <typename T, typename F>
void vSerialiseList(CXPArchive& cArchive, std::vector<T>& vEntries, uint32_t ulMinEntrySize, F fnEntry)
{
    if (cArchive.bIsStoring())
    {
        cArchive.bWrite(static_cast<int32_t>(vEntries.size()));
        for (T& tEntry : vEntries)
            fnEntry(tEntry);
        return;
    }
    uint32_t ulCount = 0;
    if (!cArchive.bIsLoading() || !bReadEntryCount(cArchive, ulCount, ulMinEntrySize))
        return;
    for (uint32_t i = 0; i < ulCount; ++i)
    {
        T tEntry{};
        fnEntry(tEntry);
        if (!cArchive.bIsGood())
            return;
        vEntries.push_back(std::move(tEntry));
    }
}

// The entry an editor's index names, or none when the index is outside the list; const as the list is.
template <typename T> auto* pcListEntry(T& vEntries, int32_t lIndex)
{
    return lIndex >= 0 && static_cast<size_t>(lIndex) < vEntries.size() ? &vEntries[static_cast<size_t>(lIndex)]
                                                                        : nullptr;
}

// MAC, then the words in the given order.
void vSerialiseGainTarget(CGainTarget& cTarget, CXPArchive& cArchive, TargetWordOrder cOrder);
void vSerialiseGainTargets(std::vector<CGainTarget>& vTargets, CXPArchive& cArchive, TargetWordOrder cOrder);
void vSerialiseMuteTargets(std::vector<CMuteTarget>& vTargets, CXPArchive& cArchive, TargetWordOrder cOrder);
// MAC and preset, and the device id when bWithDeviceID.
void vSerialisePresetTargets(std::vector<CPresetTarget>& vTargets, CXPArchive& cArchive, bool bWithDeviceID);
// Per state: the name, then its gains in the given order.
void vSerialiseSourceStates(std::vector<CSourceListEntry>& vStates, CXPArchive& cArchive, TargetWordOrder cOrder);
// Reads a u32 version word, or writes ulWritten; the version read or written, 0 when the read failed.
uint32_t ulSerialiseVersion(CXPArchive& cArchive, uint32_t ulWritten);

template <typename T> bool bTargetsResolved(const std::vector<T>& vTargets)
{
    for (const T& tTarget : vTargets)
        if (bIsMACZero(tTarget.m_cMAC))
            return false;
    return true;
}

// A device left the document unmatched: the targets that name it by id alone go. True when any went.
template <typename T> bool bRemoveTargetsNamingOnlyID(std::vector<T>& vTargets, uint32_t ulDeviceID)
{
    return std::erase_if(vTargets, [ulDeviceID](const T& cTarget)
                         { return bIsMACZero(cTarget.m_cMAC) && cTarget.ulGetDeviceID() == ulDeviceID; }) != 0;
}

// The same for a source select's outputs and every state's sources; the states stay.
bool bRemoveSourceTargetsNamingOnlyID(std::vector<CGainTarget>& vOutputs, std::vector<CSourceListEntry>& vStates,
                                      uint32_t ulDeviceID);

template <typename T> void vAssignTargetsMAC(std::vector<T>& vTargets, uint32_t ulDeviceID, const MACAddress& cMAC)
{
    for (T& tTarget : vTargets)
        if (bIsMACZero(tTarget.m_cMAC) && tTarget.ulGetDeviceID() == ulDeviceID)
            tTarget.m_cMAC = cMAC;
}

void vAssignStatesMAC(std::vector<CSourceListEntry>& vStates, uint32_t ulDeviceID, const MACAddress& cMAC);

// Every resolved target carrying the MAC takes the type code.
template <typename T> void vSetTargetsTypeCode(std::vector<T>& vTargets, const MACAddress& cMAC, int32_t lTypeCode)
{
    for (T& tTarget : vTargets)
        if (!bIsMACZero(tTarget.m_cMAC) && bMACAddressesEqual(tTarget.m_cMAC, cMAC))
            tTarget.m_lTypeCode = lTypeCode;
}

// The limits and steps of a gain fader, in 1/100 dB.
struct CGainChangeSettings
{
    static constexpr int32_t DISPLAY_AS_PERCENTAGE = 0x1;
    static constexpr int32_t MINIMUM_VALUE_MUTES = 0x2;

    int32_t m_lMaximum = 1000;
    int32_t m_lMinimum = -1000;
    // 10, 20, 50 or 100.
    int32_t m_lIncrement = 50;
    int32_t m_lDisplayOffset = 0;
    int32_t m_lFlags = 0;

    // The five words in this order; bAll false gives maximum, minimum and increment only.
    void vSerialise(CXPArchive& cArchive, bool bAll = true);
};
