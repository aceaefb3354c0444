// How a processor offers its gains, mutes and presets to the wall-panel pages, names them there, and takes the
// wall-panel items that act on them.
#include "devices/CDSPDevice.h"

#include "devices/BlockCodes.h"
#include "devices/UnitInfoText.h"
#include "devices/WallPanelItemTargets.h"
#include "devices/wallpanels/WallPanelTargets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// vAppendGainTarget stores these as a target's object code and strDescribeMixTarget reads the same
// values as its kind, so a change here affects both.
constexpr int32_t KIND_CHANNEL = 0;
constexpr int32_t KIND_CROSSPOINT = 1;
} // namespace

// Records the unit by MAC address as well as by device ID. ulSource is the matrix input of a
// crosspoint; plain channel targets pass 0.
void CDSPDevice::vAppendGainTarget(std::vector<CGainTarget>& vTargets, int32_t lKind, uint32_t ulChannel,
                                   uint32_t ulSource) const
{
    CGainTarget cTarget;
    cTarget.m_cMAC = m_cMACAddress;
    cTarget.m_lTypeCode = static_cast<int32_t>(m_ulDeviceType);
    cTarget.m_lObjectCode = lKind;
    cTarget.m_lChannel = static_cast<int32_t>(ulChannel);
    cTarget.m_lIndex = static_cast<int32_t>(ulSource);
    cTarget.m_lDeviceID = static_cast<int32_t>(m_ulDeviceID);
    vTargets.push_back(cTarget);
}

void CDSPDevice::vAppendAsMuteTargets(std::vector<CMuteTarget>& vTargets, const std::vector<CGainTarget>& vGains)
{
    for (const CGainTarget& cGain : vGains)
    {
        CMuteTarget cMute;
        // Assigning through the base class copies the gain target's part alone; whatever
        // CMuteTarget adds keeps its initial value.
        static_cast<CGainTarget&>(cMute) = cGain;
        vTargets.push_back(cMute);
    }
}

void CDSPDevice::vAppendPresetTargets(std::vector<CPresetTarget>& vTargets, std::span<const uint8_t> abPresent) const
{
    // The position in the flags is the preset number, so gaps are kept: flags 1, 0, 1 offer
    // presets 0 and 2. A flag other than 1 does not count as present.
    for (uint32_t ulPreset = 0; ulPreset < abPresent.size(); ++ulPreset)
        if (abPresent[ulPreset] == 1)
            vTargets.push_back(CPresetTarget{m_cMACAddress, ulPreset, m_ulDeviceID});
}

// Selection 3 gives the inputs, 1 the outputs, 2 the crosspoints and 0 all three in the order
// input, output, crosspoint; other values add nothing. With two inputs and four outputs, 0 appends
// 2 + 4 + 8 = 14 targets. Crosspoints run through all inputs of one output before the next output.
void CDSPDevice::vAppendMixGainTargets(std::vector<CGainTarget>& vTargets, uint32_t ulSelection, uint32_t ulInputs,
                                       uint32_t ulFirstOutput, uint32_t ulOutputs) const
{
    if (ulSelection == 0 || ulSelection == 3)
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
            vAppendGainTarget(vTargets, KIND_CHANNEL, ulInput, 0);
    if (ulSelection == 0 || ulSelection == 1)
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
            vAppendGainTarget(vTargets, KIND_CHANNEL, ulFirstOutput + ulOutput, 0);
    if (ulSelection == 0 || ulSelection == 2)
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
            for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
                vAppendGainTarget(vTargets, KIND_CROSSPOINT, ulFirstOutput + ulOutput, ulInput);
}

void CDSPDevice::vAppendMixMuteTargets(std::vector<CMuteTarget>& vTargets, uint32_t ulInputs, uint32_t ulFirstOutput,
                                       uint32_t ulOutputs) const
{
    std::vector<CGainTarget> vGains;
    // Selection 0 makes the mutes cover the same channels and crosspoints as the full gain list,
    // in the same order.
    vAppendMixGainTargets(vGains, 0, ulInputs, ulFirstOutput, ulOutputs);
    vAppendAsMuteTargets(vTargets, vGains);
}

// Decodes the item and turns each target meant for this unit into calls on cActions, which carries
// the family's own way of applying them. Targets are matched by MAC address, because an item can
// name other units as well.
void CDSPDevice::vActOnMixWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload,
                                        const CMixItemActions& cActions)
{
    WallPanelItemTargets cItem;
    if (!bReadWallPanelItemTargets(ulPayloadLength, pchPayload, cItem))
        return;
    const auto bIsMine = [this](const WallPanelItemTarget& cTarget)
    { return std::equal(cTarget.aucMACAddress.begin(), cTarget.aucMACAddress.end(), m_cMACAddress.begin()); };
    // A family that sets no fnFits accepts every target.
    const auto bFits = [&cActions](uint32_t ulKind, uint32_t ulChannel, uint32_t ulInput)
    { return !cActions.fnFits || cActions.fnFits(ulKind, ulChannel, ulInput); };
    // Gives a pointer into cActions.vecMatrices, valid as long as the caller's cActions, or null
    // when no matrix has this kind.
    const auto pcMatrixOf = [&cActions](uint32_t ulKind) -> const CMixItemActions::CMatrix*
    {
        for (const CMixItemActions::CMatrix& cMatrix : cActions.vecMatrices)
            if (cMatrix.ulKind == ulKind)
                return &cMatrix;
        return nullptr;
    };
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    switch (cItem.ulType)
    {
    case WallPanelItemTargets::PRESET_RECALL:
        for (const WallPanelItemTarget& cTarget : cItem.cTargets)
            if (bIsMine(cTarget))
                cActions.fnRecallPreset(cTarget.ulPreset);
        return;
    case WallPanelItemTargets::GAIN_CHANGE:
    case WallPanelItemTargets::ROUTING_CHANGE:
    {
        // Both item types share one loop. A gain change has a single gain for the whole item,
        // while a routing change brings a mute with each target.
        const bool bGain = cItem.ulType == WallPanelItemTargets::GAIN_CHANGE;
        const int32_t lParameter = bGain ? BlockCodes::GAIN_LEVEL : BlockCodes::GAIN_MUTE;
        const int32_t lKind = bGain ? VALUE_GAIN : VALUE_FLAG;
        for (const WallPanelItemTarget& cTarget : cItem.cTargets)
        {
            const CMixItemActions::CMatrix* pcMatrix = pcMatrixOf(cTarget.ulKind);
            // A kind that is neither a channel nor one of the family's matrices is passed over,
            // and the remaining targets are still handled.
            if (!bIsMine(cTarget) || (cTarget.ulKind != WallPanelItemTargets::KIND_CHANNEL && pcMatrix == nullptr) ||
                !bFits(cTarget.ulKind, cTarget.ulChannel, cTarget.ulInput))
                continue;
            const auto lChannel = static_cast<int32_t>(cTarget.ulChannel);
            const auto lInput = static_cast<int32_t>(cTarget.ulInput);
            const int32_t lValue = bGain ? cItem.lGain : static_cast<int32_t>(cTarget.ulMute);
            // Unknown kinds were skipped above, so a null matrix here means the channel itself.
            if (pcMatrix == nullptr)
            {
                std::printf(bGain ? "GIR_GAIN_CHANGE_ITEM DeviceID = %d, gain = %d\n"
                                  : "GIR_ROUTING_CHANGE_ITEM DeviceID = %d, mute = %d\n",
                            lDevice, lValue);
                cActions.fnApply(lChannel, KIND_CHANNEL, lParameter, 0, 0, lKind, lValue);
                continue;
            }
            if (bGain)
                std::printf("GIR_GAIN_CHANGE_ITEM DeviceID = %d, %s gain = %d\n", lDevice, pcMatrix->pchName, lValue);
            else
                std::printf("GIR_ROUTING_CHANGE_ITEM DeviceID = %d, op=%d, ip=%d, %s mute = %d\n", lDevice, lChannel,
                            lInput, pcMatrix->pchName, lValue);
            // A crosspoint is addressed by output channel, then this unit's device ID as index and
            // the input as sub-index, the same scheme vDispatchRoutingWizardEdits uses.
            cActions.fnApply(lChannel, pcMatrix->lObject, lParameter, lDevice, lInput, lKind, lValue);
        }
        return;
    }
    case WallPanelItemTargets::SOURCE_SELECT:
    {
        std::printf("GIR_SOURCE_SELECT_ITEM numOutputs = %d\n", static_cast<int>(cItem.cTargets.size()));
        std::printf("GIR_SOURCE_SELECT_ITEM numOnStates = %d\n", static_cast<int>(cItem.cOnStates.size()));
        // Zero means the family gave no separate count, and all of the unit's inputs take part.
        const uint32_t ulInputs = cActions.ulSourceInputs != 0 ? cActions.ulSourceInputs : ulGetNumInputs();
        for (const WallPanelItemTarget& cOutput : cItem.cTargets)
        {
            // The empty test has to come first, since front() needs at least one matrix. The
            // output is checked once, with the first matrix's kind and input 0, and the answer
            // holds for all matrices.
            if (cActions.vecMatrices.empty() || !bIsMine(cOutput) ||
                !bFits(cActions.vecMatrices.front().ulKind, cOutput.ulChannel, 0))
                continue;
            // Exactly the inputs the on-state targets of this output name stay on.
            for (const CMixItemActions::CMatrix& cMatrix : cActions.vecMatrices)
                for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
                {
                    // Every input gets a mute value, on or off, which is how the earlier source is
                    // dropped. With four inputs and an on-state for input 2 the mutes are 1, 1, 0,
                    // 1; an output without on-states ends up fully muted.
                    const bool bOn =
                        std::any_of(cItem.cOnStates.begin(), cItem.cOnStates.end(),
                                    [&](const WallPanelItemTarget& cOn)
                                    {
                                        // With bOnStatesByKind set, an on-state opens only the
                                        // matrix of its own kind; otherwise it opens that input in
                                        // all of them.
                                        return bIsMine(cOn) &&
                                               (!cActions.bOnStatesByKind || cOn.ulKind == cMatrix.ulKind) &&
                                               cOn.ulChannel == cOutput.ulChannel && cOn.ulInput == ulInput;
                                    });
                    std::printf("GIR_SOURCE_SELECT_ITEM routing change DeviceID = %d, op=%d, ip=%d, %s mute = %d\n",
                                lDevice, static_cast<int>(cOutput.ulChannel), static_cast<int>(ulInput),
                                cMatrix.pchName, bOn ? 0 : 1);
                    cActions.fnApply(static_cast<int32_t>(cOutput.ulChannel), cMatrix.lObject, BlockCodes::GAIN_MUTE,
                                     lDevice, static_cast<int32_t>(ulInput), VALUE_FLAG, bOn ? 0 : 1);
                }
        }
        return;
    }
    default:
        return;
    }
}

// Builds texts such as "Rack - Out 1 - Matrix Gain from In 2". For a plain channel the text is the
// same for gain and mute, so bMute matters only for crosspoints and unknown kinds.
CXPString CDSPDevice::strDescribeMixTarget(uint32_t ulChannel, uint32_t ulSource, uint32_t ulKind, bool bMute)
{
    CXPString strText = m_strName;
    strText += " - ";
    if (ulKind == KIND_CHANNEL)
        strText += strGetChannelName(ulChannel);
    else if (ulKind == KIND_CROSSPOINT)
    {
        strText += strGetChannelName(ulChannel);
        strText += bMute ? " - Matrix Mute from " : " - Matrix Gain from ";
        strText += strGetChannelName(ulSource);
    }
    else
        strText += bMute ? "Invalid Mute" : "Invalid Gain";
    return strText;
}

CXPString CDSPDevice::strDescribePreset(const char* pchName, size_t ulNameBytes) const
{
    CXPString strText = m_strName;
    strText += " - ";
    // The length is bounded by ulNameBytes, because a name that fills its whole field has no
    // terminating zero. A null name gives the fixed text instead.
    strText += pchName != nullptr ? CXPString(pchName, static_cast<uint32_t>(strnlen(pchName, ulNameBytes)))
                                  : CXPString("Invalid Preset");
    return strText;
}

std::string CDSPDevice::strDescribeUnit(const std::string& strIPAddress, const uint8_t* pucMAC, uint32_t ulSampleRate,
                                        uint32_t ulFirmwareVersion, uint32_t ulSerialNumber,
                                        std::optional<uint32_t> ulErrorCount)
{
    const uint32_t ulVersion = ulFirmwareVersion;
    std::string strText = "IP : " + strIPAddress + "\n";
    char achLine[128];
    // The address appears in decimal and again in hex. The version packs four parts into one
    // number: 10203004 splits into 1, 2, 3 and 4 and prints as 1.2.3.4. At its widest this text
    // takes 108 characters, so it fits the buffer; longer lines need a larger one.
    std::snprintf(achLine, sizeof achLine,
                  "MAC : %d:%d:%d:%d:%d:%d / %02X:%02X:%02X:%02X:%02X:%02X\nSample Rate : %u\n"
                  "Firmware Version : %u.%u.%u.%u\n",
                  pucMAC[0], pucMAC[1], pucMAC[2], pucMAC[3], pucMAC[4], pucMAC[5], pucMAC[0], pucMAC[1], pucMAC[2],
                  pucMAC[3], pucMAC[4], pucMAC[5], ulSampleRate, ulVersion / 10000000, ulVersion % 10000000 / 100000,
                  ulVersion % 100000 / 1000, ulVersion % 1000);
    strText += achLine;
    if (bHasSerialNumber(ulSerialNumber))
    {
        std::snprintf(achLine, sizeof achLine, "Serial Number : %u\n", ulSerialNumber);
        strText += achLine;
    }
    // The test is for presence, not value: a count of 0 is still printed, and only a caller that
    // passes none leaves the line out.
    if (ulErrorCount)
    {
        std::snprintf(achLine, sizeof achLine, "Message Error Count : %u\n", *ulErrorCount);
        strText += achLine;
    }
    return strText;
}
