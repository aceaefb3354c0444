#pragma once

#include "devsim/CSimRecord.h"
#include "devsim/CSimUnit.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// What the program sent a simulated unit back once it held what the unit reported, and the lines it printed about
// it. Standard output is taken while the watch lives; once the test has failed, what was taken goes to standard
// error.
class CSentBackWatch
{
public:
    static constexpr const char* SENT_BACK = ": the unit's values were out of range; the held values are sent back";

    // ulSectionWriteID: the device-level record that writes a stored preset's section.
    CSentBackWatch(const CSimUnit& cUnit, uint32_t ulSectionWriteID)
        : m_cUnit(cUnit), m_ulSectionWriteID(ulSectionWriteID), m_ulSeen(cUnit.cReceived().size())
    {
        testing::internal::CaptureStdout();
    }
    ~CSentBackWatch()
    {
        strTakePrinted();
        if (testing::Test::HasFailure())
            std::fputs(m_strPrinted.c_str(), stderr);
    }
    CSentBackWatch(const CSentBackWatch&) = delete;
    CSentBackWatch& operator=(const CSentBackWatch&) = delete;

    // What went back since the last look, against what should have: "none" when ulBlocks held blocks and ulSections
    // stored preset's sections went back, each once with one line of its own, and, where given, strLine (the device's
    // name in quotes, the channel and the block) begins one of the lines; else how it went otherwise.
    std::string strSentBackOnce(size_t ulBlocks, size_t ulSections, const std::string& strLine = "")
    {
        const CSentBack cSentBack = cLook();
        std::vector<std::string> vecLines = cSentBack.vecBlockLines;
        std::sort(vecLines.begin(), vecLines.end());
        if (const auto it = std::adjacent_find(vecLines.begin(), vecLines.end()); it != vecLines.end())
            return "twice: " + *it;
        if (cSentBack.setBlockEdits.size() != vecLines.size() || vecLines.size() != ulBlocks)
            return std::to_string(cSentBack.setBlockEdits.size()) + " block edits and " +
                   std::to_string(vecLines.size()) + " lines for " + std::to_string(ulBlocks) + " blocks";
        if (cSentBack.setSections.size() != cSentBack.vecPresetLines.size() ||
            ulSections != cSentBack.setSections.size())
            return std::to_string(cSentBack.setSections.size()) + " sections and " +
                   std::to_string(cSentBack.vecPresetLines.size()) + " lines for " + std::to_string(ulSections) +
                   " sections";
        if (!strLine.empty() && std::find(vecLines.begin(), vecLines.end(), strLine + SENT_BACK) == vecLines.end())
            return "no line " + strLine;
        return "none";
    }

private:
    // What went back since the last look: each distinct edit of a channel's block (a datagram sent again is the same
    // edit), each stored preset's section written (its two leading words), and the lines printed about them.
    struct CSentBack
    {
        std::set<std::vector<uint8_t>, CByteOrder> setBlockEdits;
        std::set<std::pair<uint32_t, uint32_t>> setSections;
        std::vector<std::string> vecBlockLines;
        std::vector<std::string> vecPresetLines;
    };

    CSentBack cLook()
    {
        CSentBack cSentBack;
        const std::vector<CSimDatagram> vecReceived = m_cUnit.cReceived();
        for (size_t ulDatagram = m_ulSeen; ulDatagram < vecReceived.size(); ++ulDatagram)
        {
            const std::vector<uint8_t>& achBytes = vecReceived[ulDatagram].m_achBytes;
            for (const CSimRecord& cRecord : CSimRecord::cParseRecords(achBytes.data(), achBytes.size()))
                vTake(cRecord, cSentBack);
        }
        m_ulSeen = vecReceived.size();
        std::istringstream cPrinted(strTakePrinted());
        for (std::string strLine; std::getline(cPrinted, strLine);)
            if (strLine.ends_with(SENT_BACK))
                (strLine.find("\" preset ") != std::string::npos ? cSentBack.vecPresetLines : cSentBack.vecBlockLines)
                    .push_back(strLine);
        testing::internal::CaptureStdout();
        return cSentBack;
    }

    void vTake(const CSimRecord& cRecord, CSentBack& cSentBack) const
    {
        const std::vector<uint8_t>& achPayload = cRecord.m_achPayload;
        if (cRecord.m_lChannel == SIM_DEVICE_CHANNEL && cRecord.m_ulMessageID == m_ulSectionWriteID &&
            achPayload.size() >= 8)
            cSentBack.setSections.insert(
                {CSimRecord::ulReadWord(achPayload.data()), CSimRecord::ulReadWord(achPayload.data() + 4)});
        // A channel's edits; its requests name every block or ask a block whole.
        const bool bRequest = cRecord.m_ulBlock == SIM_ALL_BLOCKS || cRecord.m_ulMessageID == SIM_ALL_BLOCKS;
        if (cRecord.m_lChannel >= 0 && !bRequest)
            cSentBack.setBlockEdits.insert(cRecord.achBytes());
    }

    std::string strTakePrinted()
    {
        std::fflush(stdout);
        std::string strPrinted = testing::internal::GetCapturedStdout();
        m_strPrinted += strPrinted;
        return strPrinted;
    }

    const CSimUnit& m_cUnit;
    const uint32_t m_ulSectionWriteID;
    size_t m_ulSeen;
    std::string m_strPrinted;
};
