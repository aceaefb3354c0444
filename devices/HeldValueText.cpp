/*
 * Turns the difference between a block as a unit sent it and the same block held to its ranges
 * into English text. Both copies are asked for each parameter code in turn, and answers that
 * differ are formatted by their value kind into pairs. Those pairs then become either a full line
 * or a short note that opens with the block's kind.
 */
#include "devices/HeldValueText.h"

#include "core/CControlMessage.h"
#include "devices/CCompressorObj.h"
#include "devices/CDBLimiterObj.h"
#include "devices/CDEQObj.h"
#include "devices/CDelayObj.h"
#include "devices/CFilterObj.h"
#include "devices/CGainObj.h"
#include "devices/CLimiterObj.h"
#include "devices/CProcObj.h"

#include <boost/format.hpp>

#include <utility>

namespace
{
// The parameter codes a block answers lie below this.
constexpr int32_t PARAMETER_CODES = 32;
} // namespace

std::string strHeldValueText(int32_t lKind, int32_t lValue)
{
    switch (lKind)
    {
    // Gains, frequencies and Q count in hundredths, so a gain of -1250 reads "-12.50 dB"; the
    // format also prints the plus sign of a positive gain.
    case VALUE_GAIN:
        return (boost::format("%+.2f dB") % (lValue / 100.0)).str();
    case VALUE_FREQUENCY:
        return (boost::format("%.2f Hz") % (lValue / 100.0)).str();
    case VALUE_Q:
        return (boost::format("Q %.2f") % (lValue / 100.0)).str();
    // Times and delays count in thousandths of a millisecond: 1250 reads "1.250 ms".
    case VALUE_TIME:
    case VALUE_DELAY:
        return (boost::format("%.3f ms") % (lValue / 1000.0)).str();
    case VALUE_FLAG:
        // A flag byte of another value than 0 or 1 is told as it came.
        return lValue == 0 ? "off" : lValue == 1 ? "on" : std::to_string(lValue);
    default:
        return std::to_string(lValue);
    }
}

std::string strHeldBlockKind(const CProcObj& cBlock, int32_t lBand)
{
    // Zero or a negative number leaves the band number out; 3 gives "EQ band 3".
    const std::string strBand = lBand > 0 ? " " + std::to_string(lBand) : "";
    if (const auto* pcFilter = dynamic_cast<const CFilterObj*>(&cBlock))
        return pcFilter->bIsHighPassType()  ? "high-pass filter"
               : pcFilter->bIsLowPassType() ? "low-pass filter"
                                            : "EQ band" + strBand;
    if (dynamic_cast<const CDEQObj*>(&cBlock) != nullptr)
        return "dynamic EQ band" + strBand;
    if (dynamic_cast<const CCompressorObj*>(&cBlock) != nullptr)
        return "compressor";
    if (dynamic_cast<const CLimiterObj*>(&cBlock) != nullptr || dynamic_cast<const CDBLimiterObj*>(&cBlock) != nullptr)
        return "limiter";
    if (dynamic_cast<const CDelayObj*>(&cBlock) != nullptr)
        return "delay";
    // Whatever matches no type above is called a gain, so a new block type needs its own test
    // before this line.
    return "gain";
}

std::vector<std::pair<std::string, std::string>> vecHeldValueChanges(const CProcObj& cSent, const CProcObj& cShown)
{
    std::vector<std::pair<std::string, std::string>> vecPairs;
    for (int32_t lCode = 0; lCode < PARAMETER_CODES; ++lCode)
    {
        CControlMessage cQuery;
        cQuery.m_lParameter = lCode;
        const CControlMessage cWas = cSent.cGetParameter(cQuery);
        const CControlMessage cNow = cShown.cGetParameter(cQuery);
        // A code counts only when both copies answer it with the same nonzero kind; otherwise the
        // two numbers could not be compared.
        if (cWas.m_lValueKind == 0 || cWas.m_lValueKind != cNow.m_lValueKind)
            continue;
        // A gain answer carries its value in m_lValue2, the other kinds in m_lValue.
        const auto fnValue = [](const CControlMessage& cAnswer)
        { return cAnswer.m_lValueKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue; };
        if (fnValue(cWas) != fnValue(cNow))
            vecPairs.emplace_back(strHeldValueText(cWas.m_lValueKind, fnValue(cWas)),
                                  strHeldValueText(cNow.m_lValueKind, fnValue(cNow)));
    }
    return vecPairs;
}

std::string strHeldValuePairs(const std::vector<std::pair<std::string, std::string>>& vecPairs)
{
    if (vecPairs.empty())
        return "the unit's values out of range are shown held";
    std::string strLine;
    for (const auto& [strSent, strShown] : vecPairs)
        strLine += strLine.empty() ? "the unit's " + strSent + " is shown as " + strShown
                                   : ", its " + strSent + " as " + strShown;
    return strLine;
}

std::string strHeldFlagsNote(uint32_t ulFlags)
{
    // The mask keeps bits 0 and 1, so 0x86 is shown as 0x02.
    return (boost::format("flags 0x%02X shown as 0x%02X") % ulFlags % (ulFlags & 3)).str();
}

std::string strHeldBlockNote(const CProcObj& cSent, const CProcObj& cShown)
{
    std::vector<std::pair<std::string, std::string>> vecPairs = vecHeldValueChanges(cSent, cShown);
    // No band number is passed, so an equaliser band is named just "EQ band" here.
    const std::string strKind = strHeldBlockKind(cShown);
    if (vecPairs.empty())
        return strKind + " values out of range";
    std::string strNote = strKind;
    for (const auto& [strWas, strNow] : vecPairs)
        strNote += " " + strWas + " shown as " + strNow + ",";
    // At least one pair was added, so the last character is the comma after the final one.
    strNote.pop_back();
    return strNote;
}
