#include "devices/HeldEpisodes.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using boost::posix_time::ptime;
using boost::posix_time::seconds;

// What happens to one block, step by step: the unit reports values (held or in range), the user edits it, or the
// unit is read again; the clock moves between steps.
enum class EStep
{
    REPORT_HELD, // the unit reports values out of range, held
    REPORT_IN,   // the unit reports values in range
    EDIT,        // the user edits the block
    READ,        // the unit is read again
};

struct CStep
{
    EStep eStep;
    // Which values out of range the unit reports (REPORT_HELD).
    int32_t lValue;
    // Seconds on the clock.
    long lAt;
    // What the step should bring: a request for the block, a send of it.
    bool bAsk;
    bool bSend;
};

struct CEpisodeCase
{
    const char* pchName;
    std::vector<CStep> vecSteps;
};

constexpr EStep HELD = EStep::REPORT_HELD;

const std::vector<CEpisodeCase>& acEpisodeCases()
{
    static const std::vector<CEpisodeCase> acCases = {
        {"a unit that reports the same at once gets one request and one send, then nothing",
         {{HELD, 1, 0, true, false}, {HELD, 1, 0, false, true}, {HELD, 1, 0, false, false}, {HELD, 1, 0, false, false}}},
        {"a unit that reports every half second for a minute gets one send",
         [] {
             std::vector<CStep> vecSteps = {{HELD, 1, 0, true, false}, {HELD, 1, 1, false, true}};
             for (long lAt = 2; lAt <= 120; ++lAt)
                 vecSteps.push_back({HELD, 1, lAt / 2, false, false});
             return vecSteps;
         }()},
        {"a damaged record is not repeated: nothing goes back",
         {{HELD, 7, 0, true, false}, {EStep::REPORT_IN, 0, 0, false, false}, {EStep::REPORT_IN, 0, 1, false, false}}},
        {"a unit that takes the held values and later reports others out of range starts again",
         {{HELD, 1, 0, true, false},
          {HELD, 1, 0, false, true},
          {EStep::REPORT_IN, 0, 0, false, false},
          {HELD, 1, 0, true, false},
          {HELD, 1, 0, false, true}}},
        {"another value out of range is a new episode, confirmed again",
         {{HELD, 1, 0, true, false}, {HELD, 1, 0, false, true}, {HELD, 2, 1, true, false}, {HELD, 2, 1, false, true}}},
        {"values alternating out of range get four requests and two sends a minute",
         {{HELD, 1, 0, true, false},
          {HELD, 1, 0, false, true},
          {HELD, 2, 1, true, false},
          {HELD, 2, 1, false, true},
          {HELD, 1, 2, true, false},
          {HELD, 1, 3, false, false},
          {HELD, 2, 4, true, false},
          {HELD, 2, 5, false, false},
          {HELD, 1, 6, false, false},
          {HELD, 1, 7, false, false}}},
        {"a send the minute had no room for goes with the next same report after it",
         {{HELD, 1, 0, true, false},
          {HELD, 1, 0, false, true},
          {HELD, 2, 1, true, false},
          {HELD, 2, 1, false, true},
          {HELD, 1, 2, true, false},
          {HELD, 1, 3, false, false},
          {HELD, 1, 60, false, false},
          {HELD, 1, 61, false, true},
          {HELD, 1, 62, false, false}}},
        {"the user's edit and a new read each start an episode",
         {{HELD, 1, 0, true, false},
          {HELD, 1, 0, false, true},
          {EStep::EDIT, 0, 0, false, false},
          {HELD, 1, 0, true, false},
          {HELD, 1, 0, false, true},
          {EStep::READ, 0, 100, false, false},
          {HELD, 1, 100, true, false},
          {HELD, 1, 100, false, true}}},
        {"a clock set back does not hold sends off",
         {{HELD, 1, 100, true, false},
          {HELD, 1, 100, false, true},
          {HELD, 2, 100, true, false},
          {HELD, 2, 100, false, true},
          {EStep::EDIT, 0, 40, false, false},
          {HELD, 2, 40, true, false},
          {HELD, 2, 40, false, true}}},
    };
    return acCases;
}
} // namespace

TEST(HeldEpisodesTest, EachEpisodeIsConfirmedBeforeItsOneSendAndAMinuteHoldsAtMostTwo)
{
    const ptime tStart(boost::gregorian::date(2026, 3, 29), boost::posix_time::hours(1));
    for (const CEpisodeCase& cCase : acEpisodeCases())
    {
        CHeldEpisodes<int> cEpisodes;
        for (size_t ulStep = 0; ulStep < cCase.vecSteps.size(); ++ulStep)
        {
            const CStep& cStep = cCase.vecSteps[ulStep];
            const ptime tNow = tStart + seconds(cStep.lAt);
            bool bSend = false;
            switch (cStep.eStep)
            {
            case EStep::REPORT_HELD:
                bSend = cEpisodes.bTakeReport(7, true, {4, cStep.lValue}, tNow);
                break;
            case EStep::REPORT_IN:
                bSend = cEpisodes.bTakeReport(7, false, {4, 100}, tNow);
                break;
            case EStep::EDIT:
                cEpisodes.vEnd(7);
                break;
            case EStep::READ:
                cEpisodes.vEndAll();
                break;
            }
            const std::vector<int> vecAsks = cEpisodes.vecTakeAsks();
            EXPECT_EQ(vecAsks, cStep.bAsk ? std::vector<int>{7} : std::vector<int>{})
                << cCase.pchName << ", step " << ulStep;
            EXPECT_EQ(bSend, cStep.bSend) << cCase.pchName << ", step " << ulStep;
        }
    }
}

TEST(HeldEpisodesTest, BlocksKeepEpisodesOfTheirOwn)
{
    const ptime tNow(boost::gregorian::date(2026, 3, 29), boost::posix_time::hours(1));
    CHeldEpisodes<int> cEpisodes;
    EXPECT_FALSE(cEpisodes.bTakeReport(1, true, {1}, tNow));
    EXPECT_FALSE(cEpisodes.bTakeReport(2, true, {1}, tNow));
    EXPECT_EQ(cEpisodes.vecTakeAsks(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(cEpisodes.bTakeReport(2, true, {1}, tNow));
    cEpisodes.vEnd(1);
    EXPECT_FALSE(cEpisodes.bTakeReport(1, true, {1}, tNow));
    EXPECT_FALSE(cEpisodes.bTakeReport(2, true, {1}, tNow));
    EXPECT_EQ(cEpisodes.vecTakeAsks(), std::vector<int>{1});
}
