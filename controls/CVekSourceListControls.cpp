/*
 * Handles renaming of source states and shows and edits the sources of the state selected in the
 * device. The source list holds all states but takes its row count from the selected one, so its
 * length can change with the device's selection. Its vEndEdit checks or corrects typed text by
 * column before sending, and a source name goes through a letter-by-letter match against a table
 * built from the box count.
 */
#include "controls/CVekSourceListControls.h"

#include "controls/TextControlValues.h"
#include "core/CControlMessage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace
{
constexpr int32_t SELECTED_STATE = 110;
constexpr int32_t STATE_NAME = 115;
constexpr int32_t SOURCE_FIELD = 122;
constexpr uint32_t IPV4 = 0;
constexpr uint32_t MAC = 1;
constexpr uint32_t CHANNEL = 2;
constexpr uint32_t SOURCE = 3;
const std::string ANALOG = "Analog";
const std::string DANTE = "Dante";

// The source names of 4 or 8 channels, each family's singles then its pairs.
std::vector<std::string> vecSourceNames(uint32_t ulChannels)
{
    // Four channels give 12 names: Analog 1 to 4, Analog 1 + 2, Analog 3 + 4, then the same for
    // Dante. The order matters, because strBestMatch settles ties in favour of the earlier name.
    // Other counts give an empty table, so no typed name matches.
    std::vector<std::string> vecNames;
    if (ulChannels != 4 && ulChannels != 8)
        return vecNames;
    for (const std::string& strFamily : {ANALOG, DANTE})
    {
        for (uint32_t ulChannel = 1; ulChannel <= ulChannels; ++ulChannel)
            vecNames.push_back(strFamily + " " + std::to_string(ulChannel));
        for (uint32_t ulChannel = 1; ulChannel < ulChannels; ulChannel += 2)
            vecNames.push_back(strFamily + " " + std::to_string(ulChannel) + " + " + std::to_string(ulChannel + 1));
    }
    return vecNames;
}
} // namespace

void CVekSourceSelectListControl::vEndEdit(const CXPString& strText)
{
    // The edited row becomes the index of the renamed state; without a target the text goes to an
    // all-zero binding.
    const bool bDevice = m_cBinding.m_lTarget > 0;
    vSendEditedText(bDevice ? CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject,
                                              STATE_NAME, static_cast<int32_t>(m_ulEditedRow), 0)
                            : CControlBinding(0, 0, 0, 0, 0, 0),
                    strText);
}

CVekChannelSourceDataListControl::CVekChannelSourceDataListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                                                   const CControlBinding& cBinding, uint32_t ulBoxCount,
                                                                   uint32_t)
    : CVekCellListControl(pcOwner, cRect, cBinding, ulBoxCount, 4, 121)
{
}

uint32_t CVekChannelSourceDataListControl::ulGetRowCount()
{
    if (m_vecEntries.empty())
        return 0;
    const auto ulState = static_cast<uint32_t>(cGetValue(CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel,
                                                                         m_cBinding.m_lObject, SELECTED_STATE, 0, 0))
                                                   .m_lValue);
    // A negative state turns into a large number in the unsigned cast above, so this one
    // comparison rejects it along with states past the end.
    return ulState < m_vecEntries.size() ? static_cast<uint32_t>(m_vecEntries[ulState].m_vSources.size()) : 0;
}

CXPRect CVekChannelSourceDataListControl::cGetCellRect(uint32_t ulRow, uint32_t ulColumn)
{
    const CXPRect cRow = cCalcRowRect(ulRow);
    const int32_t lLeft = m_cRect.left;
    const int32_t lSixth = (m_cRect.right - lLeft) / 6;
    const int32_t lInset = (bNeedsScrollBar() ? BAR_WIDTH : 0) + 1;
    // The columns take 2, 2, 1 and 1 sixths, and the last edge comes from the list's right side,
    // so it absorbs the division remainder. From 0 to 600 without a scroll bar the edges are 1,
    // 199, 399, 499 and 599.
    const int32_t alEdges[] = {lLeft + 1, lLeft + 2 * lSixth - lInset, lLeft + 4 * lSixth - lInset,
                               lLeft + 5 * lSixth - lInset, m_cRect.right - lInset};
    const int32_t lFrom = alEdges[std::min<uint32_t>(ulColumn, 3)];
    const int32_t lTo = alEdges[std::min<uint32_t>(ulColumn, 3) + 1];
    return CXPRect{std::min(lFrom, lTo), cRow.top, std::max(lFrom, lTo), cRow.bottom};
}

uint32_t CVekChannelSourceDataListControl::ulMatchScore(const std::string& strTyped, const std::string& strName)
{
    std::string strLeft = strLower(strName);
    uint32_t ulScore = 0;
    for (const char chTyped : strLower(strTyped))
        if (const size_t ulAt = strLeft.find(chTyped); ulAt != std::string::npos)
        {
            // A matched character is used up, so a repeated letter needs a second occurrence: "aa"
            // scores 2 against "Analog 1" but 1 against "Dante 1".
            strLeft.erase(ulAt, 1);
            ++ulScore;
        }
    return ulScore;
}

std::string CVekChannelSourceDataListControl::strBestMatch(const std::string& strTyped,
                                                           const std::vector<std::string>& vecNames)
{
    std::string strBest;
    uint32_t ulBest = 0;
    // The strict comparison keeps the earliest of equal scores and never accepts a score of 0.
    for (const std::string& strName : vecNames)
        if (const uint32_t ulScore = ulMatchScore(strTyped, strName); ulScore > ulBest)
        {
            ulBest = ulScore;
            strBest = strName;
        }
    return strBest;
}

std::string CVekChannelSourceDataListControl::strMatchSourceName(const std::string& strTyped) const
{
    std::string strName = strBestMatch(strTyped, vecSourceNames(m_ulBoxCount));
    // An empty name must leave here, since the substr calls below would throw on it.
    if (strName.empty() || strTyped.empty())
        return strName;
    const char chFamily = static_cast<char>(std::tolower(static_cast<unsigned char>(strTyped[0])));
    // The first letter overrules the score. "ant 2" scores 5 for "Dante 2" and 4 for "Analog 2",
    // yet becomes "Analog 2"; "dog 3" goes the other way, from "Analog 3" to "Dante 3". Both
    // families have the same endings, so the swapped name is still in the table.
    if (chFamily == 'a' && strName.rfind(ANALOG, 0) != 0)
        return ANALOG + strName.substr(DANTE.size());
    if (chFamily == 'd' && strName.rfind(DANTE, 0) != 0)
        return DANTE + strName.substr(ANALOG.size());
    return strName;
}

void CVekChannelSourceDataListControl::vEndEdit(const CXPString& strText)
{
    const std::string strTyped = strText.strGetString();
    switch (m_ulEditColumn)
    {
    case IPV4:
    {
        int32_t lAddress = 0;
        if (bParseTypedIPv4(strTyped, lAddress))
            vSendEditedValue(SOURCE_FIELD, VALUE_IP_ADDRESS, lAddress);
        return;
    }
    case MAC:
        if (bIsValidMAC(strTyped))
            vSendEditedText(SOURCE_FIELD, strText);
        return;
    case CHANNEL:
    {
        char* pchEnd = nullptr;
        errno = 0;
        const long lTyped = std::strtol(strTyped.c_str(), &pchEnd, 10);
        // Text without a leading number, or with one outside 32 bits, is dropped; characters after
        // the number are ignored, so "3x" counts as 3.
        if (pchEnd == strTyped.c_str() || errno == ERANGE || lTyped < INT32_MIN || lTyped > INT32_MAX)
            return;
        // The channel is brought into 1 to the box count: with 8 boxes, 0 becomes 1 and 12 becomes
        // 8.
        uint32_t ulChannel = lTyped == 0 ? 1 : static_cast<uint32_t>(lTyped);
        if (ulChannel >= m_ulBoxCount)
            ulChannel = m_ulBoxCount;
        vSendEditedValue(SOURCE_FIELD, VALUE_MULTIPLE, static_cast<int32_t>(ulChannel));
        return;
    }
    case SOURCE:
        if (const std::string strName = strMatchSourceName(strTyped); !strName.empty())
            vSendEditedText(SOURCE_FIELD, CXPString(strName));
        return;
    default:
        return;
    }
}
