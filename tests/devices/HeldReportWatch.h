#pragma once

#include "devsim/CSimRecord.h"
#include "devsim/CSimUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// What the program wrote to a simulated unit while it held what the unit reported, and the lines it printed about it:
// a report never makes the program write to the unit. Standard output is taken while the watch lives; once the test
// has failed, what was taken goes to standard error.
class CHeldReportWatch
{
public:
    // How a line about held values goes on after the block it names.
    static constexpr const char* TOLD = ": the unit's ";
    static constexpr const char* PRESET_TOLD = ": the unit's values out of range are shown held: ";

    // ulSectionWriteID: the device-level record that writes a stored preset's section.
    CHeldReportWatch(const CSimUnit& cUnit, uint32_t ulSectionWriteID)
        : m_cUnit(cUnit), m_ulSectionWriteID(ulSectionWriteID), m_ulSeen(cUnit.cReceived().size())
    {
        testing::internal::CaptureStdout();
    }
    ~CHeldReportWatch()
    {
        strTakePrinted();
        if (testing::Test::HasFailure())
            std::fputs(m_strPrinted.c_str(), stderr);
    }
    CHeldReportWatch(const CHeldReportWatch&) = delete;
    CHeldReportWatch& operator=(const CHeldReportWatch&) = delete;

    // What happened since the last look, against what should have: "none" when nothing was written to the unit, and
    // ulBlocks held blocks and ulSections stored preset's sections were each told in one line of their own, and, where
    // given, strLine (the device's name in quotes, the channel and the block) begins one of the lines; else how it
    // went otherwise.
    std::string strToldOnce(size_t ulBlocks, size_t ulSections, const std::string& strLine = "")
    {
        const CSeen cSeen = cLook();
        if (cSeen.ulBlockEdits != 0 || cSeen.ulSectionWrites != 0)
            return std::to_string(cSeen.ulBlockEdits) + " block edits and " + std::to_string(cSeen.ulSectionWrites) +
                   " section writes went to the unit";
        std::vector<std::string> vecLines = cSeen.vecBlockLines;
        std::sort(vecLines.begin(), vecLines.end());
        if (const auto it = std::adjacent_find(vecLines.begin(), vecLines.end()); it != vecLines.end())
            return "twice: " + *it;
        if (vecLines.size() != ulBlocks)
            return std::to_string(vecLines.size()) + " lines for " + std::to_string(ulBlocks) + " blocks";
        if (cSeen.vecPresetLines.size() != ulSections)
            return std::to_string(cSeen.vecPresetLines.size()) + " lines for " + std::to_string(ulSections) +
                   " sections";
        if (!strLine.empty() && std::none_of(vecLines.begin(), vecLines.end(), [&strLine](const std::string& strTold)
                                             { return strTold.starts_with(strLine + TOLD); }))
            return "no line " + strLine;
        return "none";
    }

private:
    // What went to the unit since the last look (each edit of a channel's block, each stored preset's section
    // written) and the lines printed about held values.
    struct CSeen
    {
        size_t ulBlockEdits = 0;
        size_t ulSectionWrites = 0;
        std::vector<std::string> vecBlockLines;
        std::vector<std::string> vecPresetLines;
    };

    CSeen cLook()
    {
        CSeen cSeen;
        const std::vector<CSimDatagram> vecReceived = m_cUnit.cReceived();
        for (size_t ulDatagram = m_ulSeen; ulDatagram < vecReceived.size(); ++ulDatagram)
        {
            const std::vector<uint8_t>& achBytes = vecReceived[ulDatagram].m_achBytes;
            for (const CSimRecord& cRecord : CSimRecord::cParseRecords(achBytes.data(), achBytes.size()))
                vTake(cRecord, cSeen);
        }
        m_ulSeen = vecReceived.size();
        std::istringstream cPrinted(strTakePrinted());
        for (std::string strLine; std::getline(cPrinted, strLine);)
        {
            if (!strLine.starts_with("\"") || strLine.find(TOLD) == std::string::npos)
                continue;
            (strLine.find(PRESET_TOLD) != std::string::npos ? cSeen.vecPresetLines : cSeen.vecBlockLines)
                .push_back(strLine);
        }
        testing::internal::CaptureStdout();
        return cSeen;
    }

    void vTake(const CSimRecord& cRecord, CSeen& cSeen) const
    {
        if (cRecord.m_lChannel == SIM_DEVICE_CHANNEL && cRecord.m_ulMessageID == m_ulSectionWriteID)
            ++cSeen.ulSectionWrites;
        // A channel's edits; its requests name every block or ask a block whole.
        const bool bRequest = cRecord.m_ulBlock == SIM_ALL_BLOCKS || cRecord.m_ulMessageID == SIM_ALL_BLOCKS;
        if (cRecord.m_lChannel >= 0 && !bRequest)
            ++cSeen.ulBlockEdits;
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
