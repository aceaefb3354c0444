/*
 * Builds the control messages that answer value queries, along with the small text and flag
 * decisions behind them. Number and text answers each start from the query's binding, and the
 * preset list is put together from those two by row and sub-index. Nothing here keeps state: names
 * and links come in through the caller's callbacks.
 */
#include "devices/ValueAnswers.h"

#include <cstring>

CControlMessage cAnswerValue(const CControlBinding& cQuery, int32_t lKind, int32_t lValue)
{
    CControlMessage cAnswer(cQuery);
    cAnswer.m_lValueKind = lKind;
    (lKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue) = lValue;
    return cAnswer;
}

CControlMessage cAnswerText(const CControlBinding& cQuery, const CXPString& strText)
{
    CControlMessage cAnswer;
    cAnswer.vSetText(cQuery, strText);
    return cAnswer;
}

CXPString strFromField(const char* pchField, size_t ulFieldBytes)
{
    // A text that fills the field has no terminator, so strnlen stops at the field's end.
    return CXPString(pchField, static_cast<uint32_t>(strnlen(pchField, ulFieldBytes)));
}

CControlMessage cAnswerPresetList(const CControlBinding& cQuery, std::span<const uint8_t> cStored,
                                  uint32_t ulSelectionRow, uint32_t ulSelected,
                                  const std::function<CXPString(uint32_t)>& fnName)
{
    // A negative index turns into a very large row, for example -1 into 4294967295, and so falls
    // outside the stored flags.
    const auto ulRow = static_cast<uint32_t>(cQuery.m_lIndex);
    if (ulRow < cStored.size())
    {
        if (cQuery.m_lSubIndex != 0)
            return cAnswerValue(cQuery, VALUE_FLAG, cStored[ulRow] != 0 ? 1 : 0);
        return cAnswerText(cQuery, cStored[ulRow] != 0 ? fnName(ulRow) : CXPString("--"));
    }
    if (cQuery.m_lSubIndex == 0 && ulRow == ulSelectionRow)
        return cAnswerValue(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(ulSelected));
    return cAnswerValue(cQuery, VALUE_FLAG, 0);
}

bool bIsRecallOptionOn(uint32_t ulFlags, uint32_t ulOption, uint32_t ulSetBit)
{
    // The lower options are kept inverted, so a flags word of 0 has them on. With ulSetBit 3 and
    // flags binary 1010, options 0, 2 and 3 are on and option 1 is off.
    if (ulOption < ulSetBit)
        return (ulFlags >> ulOption & 1u) == 0;
    return ulOption == ulSetBit && (ulFlags >> ulSetBit & 1u) != 0;
}

CXPString strMarkModified(const CXPString& strName, bool bModified)
{
    if (!bModified)
        return strName;
    std::string strMarked(1, '*');
    strMarked += strName.strGetString();
    return CXPString(strMarked);
}

CXPString strJoinLinkedNames(uint32_t ulChannels, const std::function<bool(uint32_t)>& fnLinked,
                             const std::function<CXPString(uint32_t)>& fnName)
{
    std::string strNames;
    for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
        if (fnLinked(ulChannel))
            strNames += (strNames.empty() ? "" : " \\ ") + fnName(ulChannel).strGetString();
    return CXPString(strNames);
}
