#pragma once

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// What goes back to a unit that reports values out of range, per block or stored preset's section (TKey). An
// episode starts when the unit reports values the hold changes and it has not reported so before: the unit is asked
// for them once more, and nothing goes back on the strength of one record. When it reports the same values again,
// the held values go back once; further same reports are held silently. Other values out of range start a new
// episode, values in range end it, and so do the user's edit and a new read. Against a unit that never takes the held
// values, at most two sends and four requests go out per block in any minute: a block a read reports in two records
// may take two requests before its first send.
template <class TKey> class CHeldEpisodes
{
public:
    static constexpr size_t MOST_SENDS_A_MINUTE = 2;
    static constexpr size_t MOST_ASKS_A_MINUTE = 4;

    // One report of the block: bHeld when the hold changed what the unit sent (vecSent, as it came). True when the
    // held values go back now.
    bool bTakeReport(const TKey& tKey, bool bHeld, const std::vector<int32_t>& vecSent, boost::posix_time::ptime tNow)
    {
        if (!bHeld)
        {
            vEnd(tKey);
            return false;
        }
        CEpisode& cEpisode = m_mapEpisodes[tKey];
        if (!cEpisode.bOpen || cEpisode.vecSent != vecSent)
        {
            cEpisode.bOpen = true;
            cEpisode.bSent = false;
            cEpisode.vecSent = vecSent;
            cEpisode.bAskDue = bRoomFor(cEpisode.vecAsks, MOST_ASKS_A_MINUTE, tNow);
            return false;
        }
        // A send the minute has no room for waits for the next same report.
        if (cEpisode.bSent || !bRoomFor(cEpisode.vecSends, MOST_SENDS_A_MINUTE, tNow))
            return false;
        cEpisode.bSent = true;
        return true;
    }

    // The blocks whose unit is to be asked for them once more, each once.
    std::vector<TKey> vecTakeAsks()
    {
        std::vector<TKey> vecAsks;
        for (auto& [tKey, cEpisode] : m_mapEpisodes)
            if (std::exchange(cEpisode.bAskDue, false))
                vecAsks.push_back(tKey);
        return vecAsks;
    }

    // The user changed the block: what the unit reports next starts afresh.
    void vEnd(const TKey& tKey)
    {
        if (const auto it = m_mapEpisodes.find(tKey); it != m_mapEpisodes.end())
        {
            it->second.bOpen = false;
            it->second.bAskDue = false;
        }
    }
    // The unit is read again.
    void vEndAll()
    {
        for (auto& [tKey, cEpisode] : m_mapEpisodes)
        {
            cEpisode.bOpen = false;
            cEpisode.bAskDue = false;
        }
    }

private:
    struct CEpisode
    {
        std::vector<int32_t> vecSent;
        bool bOpen = false;
        bool bAskDue = false;
        bool bSent = false;
        // The sends and requests of the last minute; they outlive the episode.
        std::vector<boost::posix_time::ptime> vecSends;
        std::vector<boost::posix_time::ptime> vecAsks;
    };

    // Whether the last minute has room for one more, which is then counted. The clock counts whole seconds: a time
    // counts until the clock is more than a minute past it, and a time ahead of the clock (set back) no longer counts.
    static bool bRoomFor(std::vector<boost::posix_time::ptime>& vecTimes, size_t ulMost, boost::posix_time::ptime tNow)
    {
        std::erase_if(vecTimes, [tNow](boost::posix_time::ptime tThen)
                      { return tThen > tNow || tNow - tThen > boost::posix_time::seconds(60); });
        if (vecTimes.size() >= ulMost)
            return false;
        vecTimes.push_back(tNow);
        return true;
    }

    std::map<TKey, CEpisode> m_mapEpisodes;
};
