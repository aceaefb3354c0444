#pragma once

#include "platform/CPlatformServices.h"

#include "core/CXPString.h"
#include "core/Identifiers.h"
#include "devices/CDelayObj.h"
#include "devices/CGainObj.h"

#include <array>
#include <cstdint>
#include <memory>

class CXPArchive;

// The description of a loudspeaker module: its names and notes, the outputs its one to six channels feed, its
// identity, and the module's own gain and delay. The numbers and the flag belong to the family that loads it.
class ModuleInfo
{
public:
    static constexpr uint32_t MAX_CHANNELS = 6;
    static constexpr uint8_t NO_OUTPUT = 255;

    ModuleInfo() { vSetDefault(0); }

    // The description of a new one-channel module in slot n: "Module n+1" feeding output n.
    void vSetDefault(uint32_t ulSlot);
    // The module's gain and delay brought into their ranges, as a module from a unit or a file must be before it is
    // kept.
    void vHoldToRanges();

    CXPString m_strName;
    CXPString m_strDescription;
    std::array<CXPString, MAX_CHANNELS> m_astrChannelNames;
    CXPString m_strNotes;
    // The output each module channel feeds, 255 for none.
    std::array<uint8_t, MAX_CHANNELS> m_aucChannelOutputs = {};
    uint32_t m_ulNumChannels = 1;
    GUID m_cGUID = {};
    uint32_t m_ulNumber2 = 0;
    // Files keep it Base64-encoded; an empty text lets the module be exported.
    CXPString m_strText;
    CGainObj m_cGain{CGainObj::FORMAT_SHORT};
    CDelayObj m_cDelay;
    std::array<uint32_t, 4> m_aulNumbers = {};
    uint8_t m_ucFlag = 0;
    uint32_t m_ulLastNumber = 0;
};

// Archive form: uint32 version 2; name, description and notes (each int32 length and bytes); channel count;
// second number; the text Base64-encoded as a string record; the 6 output bytes; the 6 channel names (int32
// length and bytes); version 2 only: the four numbers, the flag byte and the last number; then the gain, the
// delay and the GUID in their own forms. Loading reads versions 1 and 2 and decodes the text. A channel count
// outside 1..6 is refused: it is not taken and the archive fails, so that no channel record behind it is read.
void vSerialiseModuleInfo(ModuleInfo& cInfo, CXPArchive& cArchive);

// Reads a string record, decodes its text from Base64 and answers a new memory archive opened for storing
// that holds the decoded bytes as int32 length and bytes; null when the record cannot be read. Module files
// and module libraries carry their module data this way.
std::unique_ptr<CXPArchive> pcReadBase64Archive(CXPArchive& cArchive);

// What the channel-assignment window needs of a module to be loaded into the device with this id: the channel
// count and the names of the slots in use (a slot feeding output 255 is unused).
CModuleAssignRequest cMakeModuleAssignRequest(uint32_t ulDeviceID, const ModuleInfo& cInfo,
                                              std::vector<uint8_t> cModuleData, const std::wstring& strFilename,
                                              bool bCanExport);
