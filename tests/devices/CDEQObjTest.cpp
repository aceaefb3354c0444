/*
 * Exercises one band of a dynamic equaliser through edits and answers, its 44-byte device slot,
 * its archive record and its validity check. Bands are mostly built by turning a BandFields into
 * slot bytes and reading them. The three ways in treat bad values differently: a slot read takes
 * them as they are, an edit holds them to a range, and an archive load repairs some and resets the
 * band for others. The threshold is held with a level offset added; slots and messages carry it
 * without the offset, the archive with it.
 */
#include "devices/CDEQObj.h"

#include "ProcObjTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Contents of one band as the slot carries them, so the threshold is without the offset. The
// defaults form a valid band, which lets a test change one field and put the outcome down to it.
// The marks 0x44 and 0x55 show where the last two bytes end up.
struct BandFields
{
    int32_t lGain = 900;
    uint32_t ulFrequency = 250000;
    uint32_t ulQ = 140;
    uint32_t ulType = 0;
    int32_t lDeviceThreshold = -2000;
    uint32_t ulRatio = 4;
    uint32_t ulAttack = 30000;
    uint32_t ulRelease = 500000;
    int32_t lKnee = 300;
    uint32_t ulMode = 0x30000008;
    uint8_t ucBypass = 0;
    uint8_t ucSecond = 0x44;
    uint8_t ucThird = 0x55;
};

// The slot's order is not that of the parameter numbers: the dynamic fields come first, frequency,
// gain and Q after them, and the mode word last, at byte 40. The type takes one byte here but a
// whole word in messages and the archive. ucReserved fills bytes 21 to 23 and 39, which belong to
// no field.
std::vector<uint8_t> vecSlot(const BandFields& cFields, uint8_t ucReserved = 0)
{
    return CByteBuilder()
        .cAddInt32(cFields.lDeviceThreshold)
        .cAddInt32(cFields.ulAttack)
        .cAddInt32(cFields.ulRelease)
        .cAddInt32(cFields.ulRatio)
        .cAddInt32(cFields.lKnee)
        .cAddByte(cFields.ucThird)
        .cAddRepeated(3, ucReserved)
        .cAddInt32(cFields.ulFrequency)
        .cAddInt32(cFields.lGain)
        .cAddInt32(cFields.ulQ)
        .cAddByte(cFields.ulType)
        .cAddByte(cFields.ucBypass)
        .cAddByte(cFields.ucSecond)
        .cAddByte(ucReserved)
        .cAddInt32(cFields.ulMode);
}

// A band with offset 2200 read from the slot of the given fields.
CDEQObj cBandFrom(const BandFields& cFields)
{
    // The offset is set before the read, which adds it: -2000 is held as 200. The read does not
    // limit the fields, so this also brings a band into states that an edit would not allow.
    CDEQObj cBand;
    cBand.vApplyLevelOffset(2200);
    const std::vector<uint8_t> vecBytes = vecSlot(cFields);
    EXPECT_EQ(cBand.ulReadBlock(vecBytes.data(), 44), 44u);
    return cBand;
}

} // namespace

TEST(CDEQObj, RecordCarriesTheIndexAndEveryFieldWithTheThresholdWithoutTheOffset)
{
    CDEQObj cBand = cBandFrom({});
    EXPECT_EQ(lAskedValue(cBand, 5), 200);
    // The fourth argument of cEdit, 2, comes back as the first word of the record. The ratio is
    // already the edited 5, and the threshold goes out as 200 - 2200 = -2000.
    vExpectRecord(cBand.pcSetParameter(cEdit(6, 5, 0, 2), true), {.ulMessageID = 0,
                                                                  .vecPayload = CByteBuilder()
                                                                                    .cAddInt32(2)
                                                                                    .cAddInt32(900)
                                                                                    .cAddInt32(250000)
                                                                                    .cAddInt32(140)
                                                                                    .cAddInt32(0)
                                                                                    .cAddInt32(-2000)
                                                                                    .cAddInt32(5)
                                                                                    .cAddInt32(30000)
                                                                                    .cAddInt32(500000)
                                                                                    .cAddInt32(300)
                                                                                    .cAddInt32(0x30000008)
                                                                                    .cAddByte(0)
                                                                                    .cAddByte(0x44)
                                                                                    .cAddByte(0x55)});
    vExpectWholeBlockRequest(cBand.pcSetParameter(cEdit(-1), false));
    // With false the edit returns no record at all, while the request for the whole block above
    // comes despite it.
    EXPECT_EQ(cBand.pcSetParameter(cEdit(6, 7), false), nullptr);
}

TEST(CDEQObj, GainAndTheDynamicFieldsAreHeldToTheirRangesAtAnEdit)
{
    struct Case
    {
        int32_t lParameter;
        int32_t lValue;
        int32_t lStored;
    };
    // An edit out of range moves to the nearest bound and is not refused: gain 600 to 1800,
    // threshold -3000 to 2200, ratio 2 to 16. The knee keeps -700, and parameter 11 takes the low
    // byte, so 0x201 becomes 1. INT32_MIN shows that the gain is compared as a signed number;
    // unsigned, it would end at 1800.
    const std::vector<Case> vecCases = {
        {1, 2000, 1800},       {1, 100, 600},   {1, 600, 600},  {1, 1800, 1800}, {1, INT32_MIN, 600},
        {5, -9000, -3000},     {5, 9000, 2200}, {6, 1, 2},      {6, 40, 16},     {7, 1, 100},
        {8, 5000000, 3000000}, {9, -700, -700}, {11, 0x201, 1},
    };
    for (const Case& cCase : vecCases)
    {
        CDEQObj cBand = cBandFrom({});
        // The value fills both value arguments, because a parameter reads one or the other; one
        // table can then serve signed and unsigned parameters.
        cBand.pcSetParameter(cEdit(cCase.lParameter, cCase.lValue, cCase.lValue), false);
        EXPECT_EQ(lAskedValue(cBand, cCase.lParameter), cCase.lStored) << cCase.lParameter << " " << cCase.lValue;
    }
}

TEST(CDEQObj, FrequencyAndQFollowTheType)
{
    struct Case
    {
        uint32_t ulType;
        int32_t lParameter;
        uint32_t ulSent;
        uint32_t ulStored;
    };
    // For the frequency, type 0 allows 2000 to 2000000, type 1 stops at 1000000 and type 2 starts
    // at 10000; 99 and 100 share the lower bound of type 0. Q has 40 as its lowest value for types
    // 0, 1 and 3, and its highest is 12800 for type 0 but 200 for type 2.
    const std::vector<Case> vecCases = {
        {0, 2, 1999, 2000},       {0, 2, 3000000, 2000000}, {1, 2, 1500000, 1000000}, {1, 2, 1999, 2000},
        {1, 2, 1000000, 1000000}, {2, 2, 9999, 10000},      {2, 2, 2500000, 2000000}, {99, 2, 100, 2000},
        {100, 2, 100, 2000},      {0, 3, 39, 40},           {0, 3, 12801, 12800},     {1, 3, 24, 40},
        {2, 3, 201, 200},         {3, 3, 30, 40},
    };
    for (const Case& cCase : vecCases)
    {
        BandFields cFields;
        // The type comes in through the slot because an edit of parameter 4 would turn a type such
        // as 99 into 0, and a shelf type would change Q before the edit under test.
        cFields.ulType = cCase.ulType;
        CDEQObj cBand = cBandFrom(cFields);
        cBand.pcSetParameter(cEdit(cCase.lParameter, static_cast<int32_t>(cCase.ulSent)), false);
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cBand, cCase.lParameter)), cCase.ulStored)
            << "type " << cCase.ulType << " parameter " << cCase.lParameter << " value " << cCase.ulSent;
    }
}

TEST(CDEQObj, ShelfTypesSetTheirQAndFrequencyAndRefreshThePanels)
{
    struct Case
    {
        uint32_t ulFrequency;
        uint32_t ulNewType;
        uint32_t ulQAfter;
        uint32_t ulFrequencyAfter;
        std::vector<CRefreshRecorder::Seen> vecRefreshes;
    };
    // Types 1 and 2 set Q to 70 and bring the frequency into their range. Q is refreshed first,
    // and the frequency only if it moved: 1500000 is cut to 1000000 and reported, 500000 stays and
    // is not. Type 0 touches neither, so Q remains 140 and no refresh is sent.
    const std::vector<Case> vecCases = {
        {1500000, 1, 70, 1000000, {{3, 3, 70}, {2, 2, 1000000}}},
        {500000, 1, 70, 500000, {{3, 3, 70}}},
        {5000, 2, 70, 10000, {{3, 3, 70}, {2, 2, 10000}}},
        {5000, 0, 140, 5000, {}},
        // A type the band does not take becomes the bell.
        {5000, 7, 140, 5000, {}},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(testing::Message() << "frequency " << cCase.ulFrequency << " type " << cCase.ulNewType);
        BandFields cFields;
        cFields.ulFrequency = cCase.ulFrequency;
        CDEQObj cBand = cBandFrom(cFields);
        CRefreshRecorder cRecorder;
        cBand.pcSetParameter(cEdit(4, static_cast<int32_t>(cCase.ulNewType)), false);
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cBand, 4)), cCase.ulNewType <= 2 ? cCase.ulNewType : 0);
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cBand, 3)), cCase.ulQAfter);
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cBand, 2)), cCase.ulFrequencyAfter);
        EXPECT_EQ(cRecorder.vecSeen(), cCase.vecRefreshes);
        // True in each case, as the stored type is 0, 1 or 2 even after a 7 was sent.
        EXPECT_TRUE(cBand.bIsBellOrShelfType());
    }
}

TEST(CDEQObj, ModeWordIsSetAndAnsweredInItsTwoParts)
{
    CDEQObj cBand = cBandFrom({});
    // The word starts as 0x30000008. Parameter 10 replaces its low part: of 0xF0000004 only the 4
    // is taken, so 0x30000000 stays. Parameter 12 replaces the high part: of 0x8000000F only
    // 0x80000000 is taken, and the 4 stays.
    cBand.pcSetParameter(cEdit(10, static_cast<int32_t>(0xF0000004)), false);
    EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cBand, 10)), 0x00000004u);
    EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cBand, 12)), 0x30000000u);
    cBand.pcSetParameter(cEdit(12, static_cast<int32_t>(0x8000000F)), false);
    EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cBand, 10)), 0x00000004u);
    EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cBand, 12)), 0x80000000u);
    EXPECT_EQ(cBand.cGetParameter(cAsk(12)).m_lValueKind, 5);
    // The slot carries both parts joined in bytes 40 to 43: 0x80000000 and 4 give 0x80000004.
    const std::vector<uint8_t> vecBytes = vecWriteSlot(cBand, 44);
    EXPECT_EQ(std::vector<uint8_t>(vecBytes.begin() + 40, vecBytes.end()),
              CByteBuilder().cAddInt32(0x80000004).vecGetBytes());
}

TEST(CDEQObj, AnswersKinds)
{
    const CDEQObj cBand = cBandFrom({});
    // Pairs of parameter and kind. The numbers run from 1 to 12, so 0 and 13 get empty answers.
    const std::vector<std::pair<int32_t, int32_t>> vecKinds = {{1, 1}, {2, 2}, {3, 3}, {4, 5},  {5, 1},  {6, 9},
                                                               {7, 8}, {8, 8}, {9, 1}, {10, 5}, {11, 4}, {12, 5}};
    for (const auto& [lParameter, lKind] : vecKinds)
        EXPECT_EQ(cBand.cGetParameter(cAsk(lParameter)).m_lValueKind, lKind) << lParameter;
    EXPECT_TRUE(bIsEmptyAnswer(cBand.cGetParameter(cAsk(0))));
    EXPECT_TRUE(bIsEmptyAnswer(cBand.cGetParameter(cAsk(13))));
}

TEST(CDEQObj, SlotRoundTripsLeavesReservedBytesAndRefusesAShortBuffer)
{
    CDEQObj cBand = cBandFrom({});
    // The band was read from a slot with zeros in the reserved bytes, so finding 0xEE there shows
    // that the write leaves them alone.
    EXPECT_EQ(vecWriteSlot(cBand, 44, 0xEE), vecSlot({}, 0xEE));

    // One byte too few makes both calls return 0. The buffer keeps its 0x31 pattern, and the band
    // still writes its former contents.
    std::vector<uint8_t> vecShort(43, 0x31);
    EXPECT_EQ(cBand.ulReadBlock(vecShort.data(), 43), 0u);
    EXPECT_EQ(cBand.ulWriteBlock(vecShort.data(), 43), 0u);
    EXPECT_EQ(vecShort, std::vector<uint8_t>(43, 0x31));
    EXPECT_EQ(vecWriteSlot(cBand, 44, 0xEE), vecSlot({}, 0xEE));
}

TEST(CDEQObj, ArchiveRecordRoundTrips)
{
    CDEQObj cBand = cBandFrom({});
    // After a leading 1 the fields come in the order of their parameter numbers, with the whole
    // mode word in the place of 10. The threshold is stored as held, 200, where the slot has
    // -2000.
    const std::vector<uint8_t> vecRecord = CByteBuilder()
                                               .cAddInt32(1)
                                               .cAddInt32(900)
                                               .cAddInt32(250000)
                                               .cAddInt32(140)
                                               .cAddInt32(0)
                                               .cAddInt32(200)
                                               .cAddInt32(4)
                                               .cAddInt32(30000)
                                               .cAddInt32(500000)
                                               .cAddInt32(300)
                                               .cAddInt32(0x30000008)
                                               .cAddByte(0)
                                               .cAddByte(0x44)
                                               .cAddByte(0x55);
    EXPECT_EQ(vecStore(cBand), vecRecord);
    CDEQObj cLoaded;
    cLoaded.vApplyLevelOffset(2200);
    EXPECT_TRUE(bLoad(cLoaded, vecRecord));
    EXPECT_EQ(vecStore(cLoaded), vecRecord);

    // Changing the first byte turns the leading 1 into another number. Such a record is answered
    // with true and one cut by a byte with false, and the band must store the same contents after
    // both.
    std::vector<uint8_t> vecOtherVersion = vecRecord;
    vecOtherVersion[0] = 2;
    CDEQObj cUntouched = cBandFrom({});
    EXPECT_TRUE(bLoad(cUntouched, vecOtherVersion));
    EXPECT_FALSE(bLoad(cUntouched, std::vector<uint8_t>(vecRecord.begin(), vecRecord.end() - 1)));
    EXPECT_EQ(vecStore(cUntouched), vecRecord);
}

TEST(CDEQObj, LoadingRepairsThresholdQAndRatioAndResetsABandStillInvalid)
{
    struct Case
    {
        const char* pchName;
        int32_t lGain;
        uint32_t ulQ;
        int32_t lThreshold;
        uint32_t ulRatio;
        uint32_t ulAttack;
        std::vector<uint8_t> vecExpected;
    };
    // What a band holds after a reset. Valid fields of the loaded record are dropped too: the
    // frequency is 100000, not the 250000 that was loaded.
    const std::vector<uint8_t> vecDefaults = CByteBuilder()
                                                 .cAddInt32(1)
                                                 .cAddInt32(1200)
                                                 .cAddInt32(100000)
                                                 .cAddInt32(300)
                                                 .cAddInt32(0)
                                                 .cAddInt32(0)
                                                 .cAddInt32(8)
                                                 .cAddInt32(45000)
                                                 .cAddInt32(720000)
                                                 .cAddInt32(0)
                                                 .cAddInt32(0x80000002)
                                                 .cAddByte(1)
                                                 .cAddByte(0)
                                                 .cAddByte(0);
    // The record expected when a load mends the band: only Q, threshold and ratio can differ from
    // what was loaded.
    auto vecRepaired = [](uint32_t ulQ, int32_t lThreshold, uint32_t ulRatio) -> std::vector<uint8_t>
    {
        return CByteBuilder()
            .cAddInt32(1)
            .cAddInt32(900)
            .cAddInt32(250000)
            .cAddInt32(ulQ)
            .cAddInt32(0)
            .cAddInt32(lThreshold)
            .cAddInt32(ulRatio)
            .cAddInt32(30000)
            .cAddInt32(500000)
            .cAddInt32(300)
            .cAddInt32(0x30000008)
            .cAddByte(0)
            .cAddByte(0x44)
            .cAddByte(0x55);
    };
    // Q and threshold move to the nearest bound, and a ratio below 2 rises to 2. A bad gain or
    // attack, or a ratio above 16, resets the whole band, unlike an edit: editing the ratio to 40
    // gives 16, loading 17 gives the default 8. In the last row a gain of 600 is still in range,
    // so the attack alone causes the reset.
    const std::vector<Case> vecCases = {
        {"ratio 1 becomes 2", 900, 140, 200, 1, 30000, vecRepaired(140, 200, 2)},
        {"ratio 0 becomes 2", 900, 140, 200, 0, 30000, vecRepaired(140, 200, 2)},
        {"Q below range", 900, 20, 200, 4, 30000, vecRepaired(40, 200, 4)},
        {"Q above range", 900, 20000, 200, 4, 30000, vecRepaired(12800, 200, 4)},
        {"threshold above the offset", 900, 140, 2300, 4, 30000, vecRepaired(140, 2200, 4)},
        {"threshold below the span", 900, 140, -3001, 4, 30000, vecRepaired(140, -3000, 4)},
        {"gain out of range resets", 100, 140, 200, 4, 30000, vecDefaults},
        {"ratio too high resets", 900, 140, 200, 17, 30000, vecDefaults},
        {"attack too long resets", 900, 140, 200, 4, 400001, vecDefaults},
        {"attack too long resets a gain at its lowest too", 600, 140, 200, 4, 400001, vecDefaults},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CDEQObj cBand;
        cBand.vApplyLevelOffset(2200);
        // The result is true even when the band is reset, so a caller learns of the reset only
        // from the contents.
        EXPECT_TRUE(bLoad(cBand, CByteBuilder()
                                     .cAddInt32(1)
                                     .cAddInt32(cCase.lGain)
                                     .cAddInt32(250000)
                                     .cAddInt32(cCase.ulQ)
                                     .cAddInt32(0)
                                     .cAddInt32(cCase.lThreshold)
                                     .cAddInt32(cCase.ulRatio)
                                     .cAddInt32(cCase.ulAttack)
                                     .cAddInt32(500000)
                                     .cAddInt32(300)
                                     .cAddInt32(0x30000008)
                                     .cAddByte(0)
                                     .cAddByte(0x44)
                                     .cAddByte(0x55)));
        EXPECT_EQ(vecStore(cBand), cCase.vecExpected);
    }
}

TEST(CDEQObj, ValidityBoundsEveryField)
{
    struct Case
    {
        int32_t lParameter;
        int32_t lValue;
        bool bValid;
    };
    // Attack runs from 100 to 400000, release from 200 to 3000000 and ratio from 2 to 16, the ends
    // included. The knee passes even at -99999.
    const std::vector<Case> vecCases = {
        {2, 2000000, true}, {5, 2200, true},     {5, 2201, false},   {5, -3000, true}, {5, -3001, false},
        {6, 2, true},       {6, 1, false},       {6, 16, true},      {6, 17, false},   {7, 100, true},
        {7, 99, false},     {7, 400000, true},   {7, 400001, false}, {8, 200, true},   {8, 199, false},
        {8, 3000000, true}, {8, 3000001, false}, {9, -99999, true},  {4, 2, true},     {4, 3, false},
    };
    for (const Case& cCase : vecCases)
    {
        // A slot as a unit may report it: nothing holds it on the way in.
        BandFields cFields;
        const auto ulValue = static_cast<uint32_t>(cCase.lValue);
        switch (cCase.lParameter)
        {
        case 2:
            cFields.ulFrequency = ulValue;
            break;
        case 4:
            cFields.ulType = ulValue;
            break;
        case 5:
            // The slot word is without the offset: 2201 goes in as 1 and is held as 2201 again,
            // one above the bound.
            cFields.lDeviceThreshold = cCase.lValue - 2200;
            break;
        case 6:
            cFields.ulRatio = ulValue;
            break;
        case 7:
            cFields.ulAttack = ulValue;
            break;
        case 8:
            cFields.ulRelease = ulValue;
            break;
        // Reached by parameter 9, the knee, the one number in the table without a label of its
        // own.
        default:
            cFields.lKnee = cCase.lValue;
            break;
        }
        EXPECT_EQ(cBandFrom(cFields).bIsValid(), cCase.bValid) << cCase.lParameter << " " << cCase.lValue;
    }
    // Two more invalid bands: type 100, although its frequency and Q suit a type 0 band, and a
    // shelf with a Q of 30, below the lowest value of 40.
    BandFields cWideFrequency;
    cWideFrequency.ulType = 100;
    CDEQObj cBand = cBandFrom(cWideFrequency);
    EXPECT_FALSE(cBand.bIsValid());
    BandFields cShelf;
    cShelf.ulType = 1;
    cShelf.ulQ = 30;
    EXPECT_FALSE(cBandFrom(cShelf).bIsValid());
}

TEST(CDEQObj, DefaultsKeepTheOffset)
{
    CDEQObj cBand = cBandFrom({});
    // The given frequency takes the place of the 100000 that a reset after loading leaves; gain
    // 1200 and a set parameter 11 are the same as there.
    cBand.vSetDefaultsAtFrequency(63500);
    EXPECT_EQ(lAskedValue(cBand, 2), 63500);
    EXPECT_EQ(lAskedValue(cBand, 1), 1200);
    EXPECT_EQ(lAskedValue(cBand, 11), 1);
    // The default threshold is held as 0, so the slot word is -2200, or 0xFFFFF768, whose low byte
    // 0x68 comes first. Had the offset been lost, this byte would be 0.
    EXPECT_EQ(vecWriteSlot(cBand, 44)[0], static_cast<uint8_t>(-2200));
    EXPECT_TRUE(cBand.bIsValid());
    EXPECT_TRUE(cBand.bIsParameterEnabled(cAsk(1)));
    EXPECT_FALSE(cBand.bIsParameterLocked(cAsk(1)));
}
