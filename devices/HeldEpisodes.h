#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// The lines about values a unit reports out of range, per block or stored preset's section (TKey). Nothing goes back
// to the unit: it may run values past our ranges, and a damaged record cannot be told from its own. An episode
// starts when the unit reports values the hold changes that it has not reported so in the episode; it is told in one
// line. Further same reports are held silently. Other values out of range start a new episode; values in range end
// it, and so do the user's edit of the block and a new read. At most two lines a block in any minute, on a steady
// clock, so that setting the wall clock lifts no bound.
template <class TKey> class CHeldEpisodes
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t MOST_LINES_A_MINUTE = 2;

    // One report of the block: bHeld when the hold changed what the unit sent (vecSent, as it came). True when the
    // report is to be told in a line now.
    bool bTakeReport(const TKey& tKey, bool bHeld, const std::vector<int32_t>& vecSent, Clock::time_point tNow)
    {
        if (!bHeld)
        {
            vEnd(tKey);
            return false;
        }
        CEpisode& cEpisode = m_mapEpisodes[tKey];
        if (cEpisode.bOpen && cEpisode.vecSent == vecSent)
            return false;
        cEpisode.bOpen = true;
        cEpisode.vecSent = vecSent;
        return bRoomFor(cEpisode.vecLines, tNow);
    }

    // The user changed the block: what the unit reports next starts afresh.
    void vEnd(const TKey& tKey)
    {
        if (const auto it = m_mapEpisodes.find(tKey); it != m_mapEpisodes.end())
            it->second.bOpen = false;
    }
    // The unit is read again.
    void vEndAll()
    {
        for (auto& [tKey, cEpisode] : m_mapEpisodes)
            cEpisode.bOpen = false;
    }

private:
    struct CEpisode
    {
        std::vector<int32_t> vecSent;
        bool bOpen = false;
        // The lines of the last minute; they outlive the episode.
        std::vector<Clock::time_point> vecLines;
    };

    // Whether the last minute has room for one more line, which is then counted.
    static bool bRoomFor(std::vector<Clock::time_point>& vecTimes, Clock::time_point tNow)
    {
        std::erase_if(vecTimes, [tNow](Clock::time_point tThen) { return tNow - tThen >= std::chrono::minutes(1); });
        if (vecTimes.size() >= MOST_LINES_A_MINUTE)
            return false;
        vecTimes.push_back(tNow);
        return true;
    }

    std::map<TKey, CEpisode> m_mapEpisodes;
};

// The clock the lines about held values are counted by; tests give their own.
using HeldClock = std::function<std::chrono::steady_clock::time_point()>;
