#pragma once

#include "devices/CCommsMessage.h"
#include "devices/CDevice.h"
#include "devices/CProcObj.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

// A queued device-level message: its id and payload.
struct CQueued
{
    uint32_t ulID;
    ByteVector vecPayload;
    bool operator==(const CQueued&) const = default;
};

inline std::ostream& operator<<(std::ostream& cOut, const CQueued& cQueued)
{
    return cOut << "id " << cQueued.ulID << ", " << cQueued.vecPayload.size() << " bytes";
}

// The device's queued messages, in order.
inline std::vector<CQueued> vecQueuedMessages(const CDevice& cDevice)
{
    std::vector<CQueued> cMessages;
    for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
        cMessages.push_back(
            {pcMessage->m_ulMessageID,
             ByteVector(pcMessage->pchGetPayload(), pcMessage->pchGetPayload() + pcMessage->m_ulPayloadLength)});
    return cMessages;
}

// The ids of the device's queued messages, in order.
inline std::vector<uint32_t> vecQueuedIDs(const CDevice& cDevice)
{
    std::vector<uint32_t> vecIDs;
    for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
        vecIDs.push_back(pcMessage->m_ulMessageID);
    return vecIDs;
}

inline ByteVector vecWords(std::initializer_list<int64_t> cWords)
{
    CByteBuilder cBuilder;
    for (const int64_t lWord : cWords)
        cBuilder.cAddInt32(lWord);
    return cBuilder;
}

// A name field of the given width, NUL-padded.
inline ByteVector vecField(std::string_view strText, size_t ulWidth)
{
    return CByteBuilder().cAddChars(strText).cAddRepeated(ulWidth - strText.size(), 0);
}

// Sets a parameter of a block: its level for a gain, else its value.
inline void vSetBlockValue(CProcObj& cBlock, int32_t lParameter, int32_t lKind, int32_t lValue)
{
    CControlMessage cChange;
    cChange.m_lParameter = lParameter;
    cChange.m_lValueKind = lKind;
    (lKind == VALUE_GAIN ? cChange.m_lValue2 : cChange.m_lValue) = lValue;
    cBlock.pcSetParameter(cChange, false);
}

// A parameter of a block: its level for a gain, else its value.
inline int32_t lBlockValue(const CProcObj& cBlock, int32_t lParameter)
{
    CControlMessage cQuery;
    cQuery.m_lParameter = lParameter;
    const CControlMessage cValue = cBlock.cGetParameter(cQuery);
    return cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
}

// One device command as a control sends it, what the user answers, and what must follow.
template <typename TDevice, typename TPanel> struct CDeviceCommandCase
{
    const char* pchName;
    int32_t lCode;
    int32_t lObject = 0;
    int32_t lIndex = 0;
    int32_t lSubIndex = 0;
    int32_t lValue = 1;
    const char* pchText = nullptr;
    // The confirmation asked, answered with OK.
    const char* pchQuestion = nullptr;
    // The device before the command.
    std::function<void(TDevice&)> fnBefore = nullptr;
    // The device-level messages queued, in order; none when empty.
    std::function<std::vector<CQueued>(TDevice&)> fnQueued = nullptr;
    // The copy and the panel afterwards.
    std::function<void(TDevice&, TPanel&)> fnCheck = nullptr;
    // What the command reads back afterwards: its value, or its text when one is given.
    std::optional<int32_t> lReadBack = std::nullopt;
    const char* pchReadBack = nullptr;
};

// Cases of the command that begins a rename: the list's name editor opens over the selected row (3, stored by
// fnStorePreset3) for a stored preset on the Presets page only.
template <typename TDevice, typename TPanel>
void vAddBeginRenameCases(std::vector<CDeviceCommandCase<TDevice, TPanel>>& cCases, int32_t lCode,
                          void (*fnStorePreset3)(TDevice&))
{
    struct CRename
    {
        const char* pchName;
        bool bStored, bPresetsPage;
        uint32_t ulEditedRow;
    };
    for (const CRename& cRename :
         {CRename{"begin rename", true, true, 3}, CRename{"begin rename elsewhere", true, false, 0},
          CRename{"begin rename of an empty preset", false, true, 0}})
        cCases.push_back({cRename.pchName, lCode, 0, 0, 0, 1, nullptr, nullptr,
                          [cRename, fnStorePreset3](TDevice& cDevice)
                          {
                              fnStorePreset3(cDevice);
                              cDevice.m_abPresetValid[3] = cRename.bStored ? 1 : 0;
                              if (cRename.bPresetsPage)
                                  dynamic_cast<TPanel&>(*cDevice.pcGetControlPanel()).vSetPage(TPanel::PAGE_PRESETS);
                          },
                          nullptr,
                          [cRename](TDevice&, TPanel& cPanel)
                          { EXPECT_EQ(cPanel.pcGetPresetList()->m_ulEditedRow, cRename.ulEditedRow); }});
}
