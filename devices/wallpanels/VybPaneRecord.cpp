/*
 * Builds the byte records in which Vyb panes and timed presets go to the panel, and parses the
 * ones that come back. A pane is written as head, colour, name and a body that its dynamic type
 * selects; parsing follows the same order, creating the pane from the kind word before its name
 * and body are filled in. IP command and Vek bodies are coded here, while the other kinds go
 * through the shared wall panel functions. Writer and reader of a kind mirror each other field by
 * field, so a change to one needs the same change in the other. No state is kept between calls.
 */
#include "devices/wallpanels/VybPaneRecord.h"

#include "devices/wallpanels/WallPanelKindRecords.h"

#include <algorithm>
#include <cstring>

namespace
{
using WallPanelRecordIO::CReader;
using WallPanelRecordIO::CWriter;
using WallPanelRecordIO::PRESET_ENTRY;
using WallPanelRecordIO::STATE_HEAD;

// One channel on the wire: 6 bytes MAC, 4 bytes address and a 4-byte channel mask. It must match
// what the entry loops read and write, because the count check relies on it.
constexpr uint32_t VEK_GAIN_ENTRY = 14;
// A pane's range starts with its maximum; the display offset and flags are read only when both are there.
constexpr WallPanelRecordIO::CGainChangeLayout PANE_GAIN_LAYOUT{true, false};
// 6 bytes MAC, 4 bytes address, then the channel and input words of 4 bytes each.
constexpr uint32_t VEK_SOURCE_ENTRY = 18;

// The enabled flag is a single byte, so the words after it are unaligned: port at 1, address at 5,
// format at 9, protocol at 13, command length at 17, name from 21. Name and command are written at
// their full field size whatever the command length says, which keeps every command the same size.
void vWriteIPCommand(CWriter& cWriter, const CIPCommandInfo& cCommand)
{
    cWriter.m_vecBytes.push_back(cCommand.m_ucEnabled);
    cWriter.vWord(static_cast<uint32_t>(cCommand.m_lPort));
    cWriter.vWord(cCommand.m_ulIPAddress);
    cWriter.vWord(static_cast<uint32_t>(cCommand.m_lFormat));
    cWriter.vWord(static_cast<uint32_t>(cCommand.m_lProtocol));
    cWriter.vWord(static_cast<uint32_t>(cCommand.m_lCommandLength));
    cWriter.vBytes(reinterpret_cast<const uint8_t*>(cCommand.m_achName.data()), cCommand.m_achName.size());
    cWriter.vBytes(cCommand.m_achCommand.data(), cCommand.m_achCommand.size());
}

bool bReadIPCommand(CReader& cReader, CIPCommandInfo& cCommand)
{
    // Reading goes into a local copy, so a command that is cut short or refused leaves the
    // caller's untouched.
    CIPCommandInfo cRead;
    if (!cReader.bBytes(&cRead.m_ucEnabled, 1) || !cReader.bWord(cRead.m_lPort) ||
        !cReader.bWord(cRead.m_ulIPAddress) || !cReader.bWord(cRead.m_lFormat) || !cReader.bWord(cRead.m_lProtocol) ||
        !cReader.bWord(cRead.m_lCommandLength) ||
        !cReader.bBytes(reinterpret_cast<uint8_t*>(cRead.m_achName.data()), CIPCommandInfo::NAME_SIZE) ||
        !cReader.bBytes(cRead.m_achCommand.data(), CIPCommandInfo::COMMAND_SIZE))
        return false;
    // A length beyond the command field would read past it wherever the command is used.
    if (cRead.m_lCommandLength < 0 || cRead.m_lCommandLength > static_cast<int32_t>(CIPCommandInfo::COMMAND_SIZE))
        return false;
    // The name arrives as raw bytes that may fill the whole field; ending it here keeps later use
    // as a C string inside the array.
    cRead.m_achName.back() = '\0';
    cCommand = cRead;
    return true;
}

// Both Vek entry kinds start with these 10 bytes, and the reader takes them in the same order.
void vWriteVekAddress(CWriter& cWriter, const MACAddress& cMAC, const IPv4Address& cAddress)
{
    cWriter.vMAC(cMAC);
    cWriter.vBytes(cAddress.data(), cAddress.size());
}

// Tests the kinds coded here first and leaves the rest to the shared reader. On false the pane may
// be partly filled, so the caller has to discard it, as pcRead does.
bool bReadPaneBody(CReader& cReader, CVybItemData& cPane, uint32_t ulRecordLength)
{
    if (auto* pcCommands = dynamic_cast<CVybIPCommandItemData*>(&cPane))
    {
        // The record carries no count for these: the pane's array fixes how many commands follow,
        // and one bad command refuses the whole pane.
        for (CIPCommandInfo& cCommand : pcCommands->m_acCommands)
            if (!bReadIPCommand(cReader, cCommand))
                return false;
        return true;
    }
    if (auto* pcVekGain = dynamic_cast<CVybVekGainChangeItemData*>(&cPane))
    {
        uint32_t ulCount = 0;
        if (!cReader.bWord(pcVekGain->m_lIncrement) || !cReader.bWord(pcVekGain->m_lDisplayOffset) ||
            !cReader.bWord(pcVekGain->m_lFlags) || !cReader.bCount(ulCount, VEK_GAIN_ENTRY))
            return false;
        pcVekGain->m_vChannels.resize(ulCount);
        // The count was checked against what is left, so every entry reads whole.
        for (CVekGainTarget& cChannel : pcVekGain->m_vChannels)
        {
            cReader.bMAC(cChannel.m_cMAC);
            cReader.bBytes(cChannel.m_cIPAddress.data(), 4);
            cReader.bWord(cChannel.m_lChannelMask);
        }
        return true;
    }
    auto* pcVekSource = dynamic_cast<CVybVekSourceSelectItemData*>(&cPane);
    if (pcVekSource == nullptr)
        return WallPanelRecordIO::bReadSharedKind(cReader, cPane, ulRecordLength, PANE_GAIN_LAYOUT);
    uint32_t ulStates = 0;
    // Each state needs at least its head, so this bounds the count before the resize allocates
    // anything. It doesn't cover the sources, which take further room; that is why each state's
    // name and source count are checked again in the loop.
    if (!cReader.bCount(ulStates, STATE_HEAD))
        return false;
    pcVekSource->m_vStates.resize(ulStates);
    for (CVekSourceState& cState : pcVekSource->m_vStates)
    {
        uint32_t ulCount = 0;
        if (!cReader.bText(cState.m_strName) || !cReader.bCount(ulCount, VEK_SOURCE_ENTRY))
            return false;
        cState.m_vSources.resize(ulCount);
        for (CVekSourceTarget& cSource : cState.m_vSources)
        {
            cReader.bMAC(cSource.m_cMAC);
            cReader.bBytes(cSource.m_cIPAddress.data(), 4);
            cReader.bWord(cSource.m_lChannel);
            cReader.bWord(cSource.m_lInput);
        }
    }
    return true;
}

// Writes nothing for a type that matches no branch, so a new pane kind needs a branch here as well
// as in bReadPaneBody.
void vWriteBody(CWriter& cWriter, const CVybItemData& cPane)
{
    if (WallPanelRecordIO::bWriteSharedKind(cWriter, cPane, PANE_GAIN_LAYOUT))
        return;
    if (const auto* pcCommands = dynamic_cast<const CVybIPCommandItemData*>(&cPane))
    {
        for (const CIPCommandInfo& cCommand : pcCommands->m_acCommands)
            vWriteIPCommand(cWriter, cCommand);
    }
    else if (const auto* pcVekGain = dynamic_cast<const CVybVekGainChangeItemData*>(&cPane))
    {
        for (const int32_t lWord : {pcVekGain->m_lIncrement, pcVekGain->m_lDisplayOffset, pcVekGain->m_lFlags})
            cWriter.vWord(static_cast<uint32_t>(lWord));
        // The count precedes the entries so that the reader can check it against the bytes left.
        // With two channels this body takes 12 + 4 + 2 * 14 = 44 bytes.
        cWriter.vWord(static_cast<uint32_t>(pcVekGain->m_vChannels.size()));
        for (const CVekGainTarget& cChannel : pcVekGain->m_vChannels)
        {
            vWriteVekAddress(cWriter, cChannel.m_cMAC, cChannel.m_cIPAddress);
            cWriter.vWord(static_cast<uint32_t>(cChannel.m_lChannelMask));
        }
    }
    else if (const auto* pcVekSource = dynamic_cast<const CVybVekSourceSelectItemData*>(&cPane))
    {
        cWriter.vWord(static_cast<uint32_t>(pcVekSource->m_vStates.size()));
        for (const CVekSourceState& cState : pcVekSource->m_vStates)
        {
            cWriter.vText(cState.m_strName);
            cWriter.vWord(static_cast<uint32_t>(cState.m_vSources.size()));
            for (const CVekSourceTarget& cSource : cState.m_vSources)
            {
                vWriteVekAddress(cWriter, cSource.m_cMAC, cSource.m_cIPAddress);
                cWriter.vWord(static_cast<uint32_t>(cSource.m_lChannel));
                cWriter.vWord(static_cast<uint32_t>(cSource.m_lInput));
            }
        }
    }
}
} // namespace

namespace VybPaneRecord
{
std::vector<uint8_t> vecBuild(const CVybItemData& cPane, uint32_t ulSlot)
{
    CWriter cWriter;
    WallPanelRecordIO::vWriteRecordHead(cWriter, ulSlot, cPane.ulGetItemType());
    cWriter.vWord(cPane.m_cColour.ulGetARGB());
    cWriter.vText(cPane.m_strName);
    vWriteBody(cWriter, cPane);
    // The size limit is applied only now, once the body is written, so callers must expect an
    // empty result for a large pane.
    return WallPanelRecordIO::vecFinishRecord(cWriter, WallPanelRecordIO::MAX_RECORD_SIZE);
}

std::unique_ptr<CVybItemData> pcRead(const uint8_t* pchRecord, uint32_t ulLength)
{
    const uint32_t ulRecordLength = WallPanelRecordIO::ulRecordLength(pchRecord, ulLength);
    // The reader is bounded by the record's own length, not the buffer's, so bytes of a following
    // record are never taken for this pane's fields.
    CReader cReader(pchRecord, ulRecordLength);
    uint32_t ulKind = 0;
    uint32_t ulColour = 0;
    if (!WallPanelRecordIO::bReadRecordHead(cReader, ulKind) || !cReader.bWord(ulColour))
        return nullptr;
    // The pane must exist before the name is read, since name and body are read straight into it.
    // Any failure returns null and the half-filled pane is freed with its pointer.
    std::unique_ptr<CVybItemData> pcPane = pcCreateVybItem(ulKind);
    if (pcPane == nullptr || !cReader.bText(pcPane->m_strName) || !bReadPaneBody(cReader, *pcPane, ulRecordLength))
        return nullptr;
    pcPane->m_cColour = CXPColour::cFromARGB(ulColour);
    return pcPane;
}

uint32_t ulGetSize(const CVybItemData* pcPane)
{
    if (pcPane == nullptr)
        return 0;
    const uint32_t ulSize = WallPanelRecordIO::ulSharedKindSize(*pcPane);
    // A shared size of 0 means the kind is not a shared one; the record is then built and
    // measured. Slot 0 serves because the slot is a fixed-size word and doesn't affect the length.
    return ulSize != 0 ? ulSize : static_cast<uint32_t>(vecBuild(*pcPane, 0).size());
}

std::vector<uint8_t> vecBuildTimedPreset(const CVybTimedPresetRecallItemData& cTimed, uint32_t ulIndex)
{
    CWriter cWriter;
    cWriter.vWord(ulIndex);
    // These four bytes are read back by position in bReadTimedPreset, so their order is part of
    // the format. Unlike a pane record, this one has no length word and no size limit is applied
    // here.
    for (const uint8_t ucByte : {cTimed.m_ucScheduleFlags, cTimed.m_ucHour, cTimed.m_ucMinute, cTimed.m_ucSpare})
        cWriter.m_vecBytes.push_back(ucByte);
    cWriter.vText(cTimed.m_strName);
    cWriter.vPresets(cTimed.m_vPresets);
    return cWriter.m_vecBytes;
}

bool bReadTimedPreset(const uint8_t* pchRecord, uint32_t ulLength, CVybTimedPresetRecallItemData& cTimed)
{
    // Everything is read into locals first and assigned only after the last read succeeded. The
    // index is read merely to step over it; the caller doesn't get it back.
    CReader cReader(pchRecord, ulLength);
    uint32_t ulIndex = 0;
    uint8_t achSchedule[4] = {};
    std::string strName;
    std::vector<CPresetTarget> vPresets;
    if (!cReader.bWord(ulIndex) || !cReader.bBytes(achSchedule, 4) || !cReader.bText(strName) ||
        !cReader.bPresets(vPresets))
        return false;
    cTimed.m_ucScheduleFlags = achSchedule[0];
    // A panel's clock has no hour 24 or minute 60.
    cTimed.m_ucHour = std::min<uint8_t>(achSchedule[1], 23);
    // Out-of-range times are clamped, not refused: a minute byte of 75 becomes 59. The flags and
    // the spare byte are taken as they come.
    cTimed.m_ucMinute = std::min<uint8_t>(achSchedule[2], 59);
    cTimed.m_ucSpare = achSchedule[3];
    cTimed.m_strName = strName;
    cTimed.m_vPresets = std::move(vPresets);
    return true;
}

uint32_t ulGetTimedPresetSize(const CVybTimedPresetRecallItemData* pcTimed)
{
    return pcTimed == nullptr ? 0 : 84 + PRESET_ENTRY * static_cast<uint32_t>(pcTimed->m_vPresets.size());
}
} // namespace VybPaneRecord
