// The device-level values the families answer alike, each family naming them by its own codes.
#include "devices/CDSPDevice.h"

#include "devices/CProcObj.h"
#include "devices/ValueAnswers.h"

#include <algorithm>

std::optional<CControlMessage> CDSPDevice::oAnswerDeviceValue(const CControlMessage& cQuery,
                                                              const CDeviceValueOptions& cOptions)
{
    const auto ulIndex = static_cast<uint32_t>(cQuery.m_lIndex);
    const auto ulObjectChannel = static_cast<uint32_t>(cQuery.m_lObject);
    auto fnFlag = [&cQuery](bool bOn) { return cAnswerValue(cQuery, VALUE_FLAG, bOn ? 1 : 0); };
    const bool bPageCode = cQuery.m_lParameter >= 0 && cQuery.m_lParameter <= cOptions.lLastPageCode;
    switch (bPageCode ? EDeviceValue::PAGE_SHOWN : eFindDeviceValue(cOptions.cCodes, cQuery.m_lParameter))
    {
    case EDeviceValue::PAGE_SHOWN:
        return fnFlag(cOptions.ulPage == static_cast<uint32_t>(cQuery.m_lParameter));
    case EDeviceValue::LINKED_WITH_SELECTED:
        return fnFlag(cOptions.fnLinked(ulObjectChannel, cOptions.ulSelectedChannel));
    case EDeviceValue::SHOW_GLOBAL_EQ:
        return fnFlag(m_bShowGlobalEQ);
    case EDeviceValue::RECALL_OPTION:
        return fnFlag(ulIndex < cOptions.cPresetStored.size() && cOptions.cPresetStored[ulIndex] != 0 &&
                      bIsRecallOptionOn(cOptions.fnRecallFlags(ulIndex), static_cast<uint32_t>(cQuery.m_lSubIndex),
                                        cOptions.ulRecallSetBit));
    case EDeviceValue::NETWORK_EDIT:
        return fnFlag(cOptions.bNetworkEdit);
    case EDeviceValue::IP_AUTOMATIC:
        return fnFlag(cOptions.ucEditIPMode == 0);
    case EDeviceValue::OFF:
        return fnFlag(false);
    case EDeviceValue::DEVICE_NAME:
        return cAnswerText(cQuery, m_strName);
    case EDeviceValue::CHANNEL_NAME:
        return cAnswerText(cQuery, strGetChannelName(ulObjectChannel));
    case EDeviceValue::EMPTY_TEXT:
        return cAnswerText(cQuery, CXPString());
    case EDeviceValue::LINKED_NAMES:
        return cAnswerText(cQuery, strJoinLinkedNames(
                                       cOptions.ulChannels,
                                       [&cOptions, ulObjectChannel](uint32_t ulMember)
                                       { return cOptions.fnLinked(ulObjectChannel, ulMember); },
                                       [this](uint32_t ulMember) { return strGetChannelName(ulMember); }));
    case EDeviceValue::CURRENT_PRESET_NAME:
    {
        const uint32_t ulPreset = ulGetCurrentPreset();
        if (ulPreset == NO_PRESET)
            return cAnswerText(cQuery, CXPString());
        return cAnswerText(cQuery, strMarkModified(cOptions.fnPresetName(ulPreset), cOptions.bCurrentModified));
    }
    case EDeviceValue::PRESET_LIST:
        return cAnswerPresetList(cQuery, cOptions.cPresetStored, cOptions.ulSelectionRow, m_ulSelectedPreset,
                                 cOptions.fnPresetName);
    case EDeviceValue::AES_BIT:
        return cAnswerValue(cQuery, VALUE_MULTIPLE, ulIndex < 8 ? cOptions.ucAESSetup >> ulIndex & 1 : 0);
    case EDeviceValue::CONTACT_MODE:
        return cAnswerValue(cQuery, VALUE_MULTIPLE,
                            ulIndex < cOptions.cModeBytes.size() ? cOptions.cModeBytes[ulIndex] & 7 : 0);
    case EDeviceValue::CONTACT_PRESET:
        return cAnswerValue(cQuery, VALUE_MULTIPLE,
                            ulIndex < cOptions.cModeBytes.size() ? cOptions.cModeBytes[ulIndex] >> 3 : 0);
    case EDeviceValue::IP_ADDRESS:
    {
        // Out of the network edit the unit's own address shows, as text once it is known.
        if (!cOptions.bNetworkEdit && !m_strIPAddress.empty())
            return cAnswerText(cQuery, CXPString(m_strIPAddress));
        uint32_t ulAddress = 0;
        for (uint32_t ulOctet = 0; cOptions.bNetworkEdit && ulOctet < 4; ++ulOctet)
            ulAddress = ulAddress << 8 | cOptions.pucEditAddress[ulOctet];
        return cAnswerValue(cQuery, VALUE_IP_ADDRESS, static_cast<int32_t>(ulAddress));
    }
    case EDeviceValue::IP_PREFIX:
        return cAnswerValue(cQuery, VALUE_INTEGER, cOptions.ucEditPrefix);
    default:
        return std::nullopt;
    }
}

CControlMessage CDSPDevice::cGetBlockParameter(const CControlMessage& cQuery)
{
    CProcObj* pcBlock = pcGetBlock(cQuery);
    return pcBlock != nullptr ? pcBlock->cGetParameter(cQuery) : CControlMessage();
}

bool CDSPDevice::bIsBlockParameterEnabled(const CControlMessage& cQuery)
{
    CProcObj* pcBlock = pcGetBlock(cQuery);
    return pcBlock != nullptr && pcBlock->bIsParameterEnabled(cQuery);
}

CControlMessage cAnswerChannelCommand(const CControlBinding& cQuery, int32_t lBypassCode, uint8_t ucBypassed,
                                      std::initializer_list<int32_t> cResetCodes)
{
    if (cQuery.m_lParameter == lBypassCode)
        return cAnswerValue(cQuery, VALUE_FLAG, ucBypassed);
    if (std::ranges::find(cResetCodes, cQuery.m_lParameter) != cResetCodes.end())
        return cAnswerValue(cQuery, VALUE_FLAG, 0);
    return CControlMessage();
}

CControlMessage cAnswerLimiterLine(const CControlBinding& cQuery, const CProcObj* pcLimiter, int32_t lTop)
{
    if (pcLimiter == nullptr)
        return cAnswerValue(cQuery, VALUE_GAIN, 0);
    return cAnswerValue(cQuery, VALUE_GAIN, pcLimiter->cGetParameter(CControlMessage()).m_lValue2 - lTop);
}
