/*
 * Drives CHeldEpisodes with scripted reports, edits and reads, and checks at which steps it asks
 * for a line to be printed. Each step carries its own time, which is added to one starting point
 * and passed in, so minutes go by without waiting. The first test plays a table of cases on a
 * single block; the second interleaves two blocks to show that neither uses up the other's lines.
 */
#include "devices/HeldEpisodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
using Clock = CHeldEpisodes<int>::Clock;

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
    // The cases fill these fields by position, so their order matters. EDIT and READ steps use
    // neither lValue nor lAt, and REPORT_IN ignores lValue.
    EStep eStep;
    // Which values out of range the unit reports (REPORT_HELD).
    int32_t lValue;
    // Seconds on the steady clock.
    long lAt;
    // Whether the step prints a line.
    bool bLine;
};

struct CEpisodeCase
{
    const char* pchName;
    std::vector<CStep> vecSteps;
};

constexpr EStep HELD = EStep::REPORT_HELD;
constexpr EStep IN = EStep::REPORT_IN;

// In the alternating case, lines at seconds 0 and 1 fill the minute, so second 59 stays quiet. At
// 60 the line from 0 no longer counts, at 61 the one from 1 drops out, and at 62 those from 60 and
// 61 fill the minute again.
const std::vector<CEpisodeCase>& acEpisodeCases()
{
    static const std::vector<CEpisodeCase> acCases = {
        {"a unit that reports the same values again and again is told once",
         {{HELD, 1, 0, true}, {HELD, 1, 0, false}, {HELD, 1, 1, false}, {HELD, 1, 200, false}}},
        {"a unit that reports every half second for a minute is told once",
         [] {
             std::vector<CStep> vecSteps = {{HELD, 1, 0, true}};
             // Integer division puts two reports in each second: lAt 2 and 3 both give second 1,
             // and lAt 120 gives 60. The last report finds room in the minute again, yet stays
             // quiet because its episode was already told.
             for (long lAt = 1; lAt <= 120; ++lAt)
                 vecSteps.push_back({HELD, 1, lAt / 2, false});
             return vecSteps;
         }()},
        {"a damaged record and its repeat are one episode; the clean one after it ends it",
         {{HELD, 7, 0, true}, {HELD, 7, 0, false}, {IN, 0, 0, false}, {IN, 0, 1, false}}},
        {"values in range end the episode, and the next ones out of range start another",
         {{HELD, 1, 0, true}, {IN, 0, 0, false}, {HELD, 1, 0, true}, {HELD, 1, 0, false}}},
        {"values alternating out of range are told at most twice a minute",
         {{HELD, 1, 0, true},
          {HELD, 2, 1, true},
          {HELD, 1, 2, false},
          {HELD, 2, 3, false},
          {HELD, 1, 59, false},
          {HELD, 2, 60, true},
          {HELD, 1, 61, true},
          {HELD, 2, 62, false}}},
        {"the user's edit and a new read each start an episode",
         {{HELD, 1, 0, true},
          {EStep::EDIT, 0, 0, false},
          {HELD, 1, 0, true},
          {EStep::READ, 0, 100, false},
          {HELD, 1, 100, true},
          {HELD, 1, 101, false}}},
        {"an episode the minute had no room for is not told later",
         {{HELD, 1, 0, true},
          {HELD, 2, 0, true},
          {HELD, 3, 0, false},
          {HELD, 3, 30, false},
          {HELD, 3, 90, false},
          {HELD, 4, 90, true}}},
    };
    return acCases;
}
} // namespace

TEST(HeldEpisodesTest, EachEpisodeIsToldOnceAndAMinuteTellsAtMostTwo)
{
    const Clock::time_point tStart = Clock::now();
    for (const CEpisodeCase& cCase : acEpisodeCases())
    {
        // A new object for each case, since they all use block 7 and would otherwise inherit its
        // episode and its told lines.
        CHeldEpisodes<int> cEpisodes;
        for (size_t ulStep = 0; ulStep < cCase.vecSteps.size(); ++ulStep)
        {
            const CStep& cStep = cCase.vecSteps[ulStep];
            const Clock::time_point tNow = tStart + std::chrono::seconds(cStep.lAt);
            // Stays false for EDIT and READ, which return nothing to print.
            bool bLine = false;
            switch (cStep.eStep)
            {
            case EStep::REPORT_HELD:
                // Only the second value varies, which is enough for a report to count as different
                // values.
                bLine = cEpisodes.bTakeReport(7, true, {4, cStep.lValue}, tNow);
                break;
            case EStep::REPORT_IN:
                bLine = cEpisodes.bTakeReport(7, false, {4, 100}, tNow);
                break;
            case EStep::EDIT:
                cEpisodes.vEnd(7);
                break;
            case EStep::READ:
                cEpisodes.vEndAll();
                break;
            }
            EXPECT_EQ(bLine, cStep.bLine) << cCase.pchName << ", step " << ulStep;
        }
    }
}

TEST(HeldEpisodesTest, BlocksKeepEpisodesAndMinutesOfTheirOwn)
{
    const Clock::time_point tNow = Clock::now();
    CHeldEpisodes<int> cEpisodes;
    EXPECT_TRUE(cEpisodes.bTakeReport(1, true, {1}, tNow));
    EXPECT_TRUE(cEpisodes.bTakeReport(2, true, {1}, tNow));
    EXPECT_TRUE(cEpisodes.bTakeReport(1, true, {2}, tNow));
    // Block 1 has had its two lines at this instant, so a third set of values gets none, while
    // block 2 still has one left.
    EXPECT_FALSE(cEpisodes.bTakeReport(1, true, {3}, tNow));
    EXPECT_TRUE(cEpisodes.bTakeReport(2, true, {2}, tNow));
    cEpisodes.vEnd(1);
    // Ending block 1's episode does not restart block 2's: {2} is still its running episode, and
    // its two lines are used up.
    EXPECT_FALSE(cEpisodes.bTakeReport(2, true, {2}, tNow));
}
