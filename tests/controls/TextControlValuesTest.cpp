/*
 * Checks the functions that turn a control's value message into text and back. Formatting takes a
 * message and its settings and gives a string, while typing, stepping and dragging take the
 * current message and give a new one, or an empty optional when there is nothing to send. Gain
 * travels in m_lValue2 and the other numeric kinds in m_lValue, so the tables either fill both
 * words or check the one that belongs to the kind. The numbers are integers in small fixed units,
 * such as hundredths of a dB or microseconds. The settings carry the style bits, the range and the
 * units that decide the result.
 */
#include "controls/TextControlValues.h"

#include <clocale>
#include <gtest/gtest.h>

namespace
{
// Nothing is sent.
constexpr int64_t NONE = INT64_MIN;

// The six binding words differ from each other, so a word lost or swapped on the way to a new
// message shows up. For VALUE_GAIN the level goes in lValue2 and lValue stays 0.
CControlMessage cValue(int32_t lKind, int32_t lValue, int32_t lValue2 = 0, const char* pchText = "")
{
    CControlMessage cMessage(CControlBinding(7, 2, 3, 4, 5, 6));
    cMessage.m_lValueKind = lKind;
    cMessage.m_lValue = lValue;
    cMessage.m_lValue2 = lValue2;
    cMessage.m_strText = CXPString(pchText);
    return cMessage;
}

// The default range is wide so that it stays out of the way of the formats; a case that depends on
// limits gives its own.
CTextValueSettings cWith(uint32_t ulStyle, int32_t lLow = -100000, int32_t lHigh = 2000000)
{
    CTextValueSettings cSettings;
    cSettings.ulStyle = ulStyle;
    cSettings.lRangeLow = lLow;
    cSettings.lRangeHigh = lHigh;
    return cSettings;
}

// Units 0 work in time, 1 in metres and 2 in feet; with 3 a delay is written as an empty text. The
// upper limit of 2000000 microseconds is two seconds.
CTextValueSettings cDelayIn(uint32_t ulUnits)
{
    CTextValueSettings cSettings = cWith(0, 0, 2000000);
    cSettings.ulDelayUnits = ulUnits;
    return cSettings;
}

// Every kind is written the same in a locale whose decimal separator is a comma.
class CLocaleGuard
{
public:
    // setlocale returns null for a locale that is not installed, so the French one is tried after
    // the German. If neither exists the locale does not change, and the test then runs without a
    // decimal comma.
    CLocaleGuard() { std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8"); }
    // The locale belongs to the whole process, so leaving it set would change number formatting in
    // the tests that run later.
    ~CLocaleGuard() { std::setlocale(LC_ALL, "C"); }
};
} // namespace

TEST(TextControlValuesTest, WritesEveryKindInItsOwnFormat)
{
    // Named, so it lives to the end of the test; an unnamed temporary would restore the locale at
    // once.
    CLocaleGuard cLocale;
    CTextValueSettings cPhase = cWith(0);
    cPhase.bPhaseDegrees = true;
    CTextValueSettings cBandwidth = cWith(0);
    cBandwidth.bQAsBandwidth = true;
    // The offset is added before formatting: a level of 100 plus 250 is 350, written as 3.5.
    CTextValueSettings cOffset = cWith(TEXT_STYLE_LEVEL_DECIMAL | TEXT_STYLE_ADD_OFFSET);
    cOffset.lLevelOffset = 250;
    // The mute text takes the place of the level, so 500 is not written although the decimal style
    // is set.
    CTextValueSettings cMuted = cWith(TEXT_STYLE_LEVEL_DECIMAL);
    cMuted.bMutedText = true;
    struct CCase
    {
        CControlMessage cValue;
        CTextValueSettings cSettings;
        std::string strText;
    };
    // Level, frequency and Q are in hundredths: -1250 is -12.5 dB, which the whole-number styles
    // cut to -12, and 100000 is 1000 Hz, written as 1.00 in kHz. A frequency of 1000 reads Out,
    // and 1001 is a number again. Delay is in microseconds and becomes a distance through the
    // speed of sound: 10000 is 0.01 s, about 3.434 m. A percentage is the place in the range, so
    // 500 in 0 to 1000 is 50%, and the empty range 7 to 7 gives 0% where a plain division would
    // divide by zero.
    const CCase acCases[] = {
        {cValue(VALUE_GAIN, 0, -1250), cWith(TEXT_STYLE_LEVEL_TWO_DIGITS), "-12"},
        {cValue(VALUE_GAIN, 0, 500), cWith(TEXT_STYLE_LEVEL_TWO_DIGITS), "05"},
        {cValue(VALUE_GAIN, 0, -1250), cWith(TEXT_STYLE_LEVEL_ONE_DIGIT), "-12"},
        {cValue(VALUE_GAIN, 0, -1250), cWith(TEXT_STYLE_LEVEL_DECIMAL | TEXT_STYLE_UNITS), "-12.5 dB"},
        {cValue(VALUE_GAIN, 0, 100), cOffset, "3.5"},
        {cValue(VALUE_GAIN, 0, 500), cWith(TEXT_STYLE_PERCENT, 0, 1000), "50%"},
        {cValue(VALUE_GAIN, 0, 500), cWith(TEXT_STYLE_PERCENT, 7, 7), "0%"},
        {cValue(VALUE_GAIN, 0, 500), cWith(0), ""},
        {cValue(VALUE_GAIN, 0, 500), cMuted, "Mute"},
        {cValue(VALUE_FREQUENCY, 1000), cWith(TEXT_STYLE_UNITS), "Out"},
        {cValue(VALUE_FREQUENCY, 1001), cWith(0), "10.0"},
        {cValue(VALUE_FREQUENCY, 15000), cWith(TEXT_STYLE_UNITS), "150Hz"},
        {cValue(VALUE_FREQUENCY, 100000), cWith(0), "1.00"},
        {cValue(VALUE_FREQUENCY, 100000), cWith(TEXT_STYLE_K_FOR_POINT | TEXT_STYLE_UNITS), "1k00kHz"},
        {cValue(VALUE_FREQUENCY, 1250000), cWith(TEXT_STYLE_UNITS), "12.5kHz"},
        {cValue(VALUE_Q, 70), cWith(0), "0.700"},
        {cValue(VALUE_Q, 450), cWith(0), "4.50"},
        {cValue(VALUE_Q, 1250), cWith(0), "12.5"},
        {cValue(VALUE_Q, 4000), cWith(0), "40"},
        {cValue(VALUE_Q, 141), cBandwidth, "1.00"},
        {cValue(VALUE_Q, 0), cBandwidth, "0.000"},
        {cValue(VALUE_Q, 90), cPhase, "90\xC2\xB0"},
        {cValue(VALUE_FLAG, 1), cWith(0), ""},
        {cValue(VALUE_MULTIPLE, 3), cWith(0), "3x"},
        {cValue(VALUE_STRING, 0, 0, "Lobby"), cWith(0), "Lobby"},
        {cValue(VALUE_DELAY, 0), cDelayIn(0), "0.00ms"},
        {cValue(VALUE_DELAY, 500), cDelayIn(0), "500us"},
        {cValue(VALUE_DELAY, 1500), cDelayIn(0), "1.500ms"},
        {cValue(VALUE_DELAY, 10000), cDelayIn(1), "3.434m"},
        {cValue(VALUE_DELAY, 100000), cDelayIn(2), "112.7ft"},
        {cValue(VALUE_DELAY, 100000), cDelayIn(3), ""},
        {cValue(VALUE_TIME, 1000000), cWith(0), "1.000s"},
        {cValue(VALUE_TIME, 25000), cWith(0), "25.00ms"},
        {cValue(VALUE_INTEGER, -4), cWith(0), "-4"},
        {cValue(10, 4), cWith(0), ""},
        {cValue(VALUE_IP_ADDRESS, static_cast<int32_t>(0xC0A80A02)), cWith(0), "192.168.10.2"},
        {cValue(VALUE_TWO_DIGIT, 7), cWith(0), "07"},
        // A PIN is never shown.
        {cValue(VALUE_PIN, 1234), cWith(0), "******"},
    };
    // Both value words are printed on a failure, because gain rows differ only in the second.
    for (const CCase& cCase : acCases)
        EXPECT_EQ(strFormatTextValue(cCase.cValue, cCase.cSettings), cCase.strText)
            << "kind " << cCase.cValue.m_lValueKind << " value " << cCase.cValue.m_lValue << "/"
            << cCase.cValue.m_lValue2;
}

TEST(TextControlValuesTest, ReadsTypedTextRoundedToTheNearestStepInEveryLocale)
{
    // With a decimal comma in force, a parser that followed the locale would stop at the point in
    // 0.29 and accept 1,5, which must be refused.
    CLocaleGuard cLocale;
    CTextValueSettings cPhase = cWith(0);
    cPhase.bPhaseDegrees = true;
    CTextValueSettings cBandwidth = cWith(0);
    cBandwidth.bQAsBandwidth = true;
    CTextValueSettings cPin4 = cWith(0);
    // Without this setting a PIN of six digits is taken and one of seven refused; with it the
    // limit is four.
    cPin4.lPinDigits = 4;
    struct CCase
    {
        int32_t lKind;
        CTextValueSettings cSettings;
        std::string strTyped;
        // 64 bits wide, so that NONE lies outside the values an int32_t can hold.
        int64_t llSent;
    };
    // Gain is cut to hundredths, so 1.999 gives 199, yet 0.29 must give 29 although 0.29 * 100
    // falls just below 29 in floating point. In whole dB 2.5 gives 200 and 2.6 gives 300. A k can
    // stand for the decimal point: 1k5 is 1500 Hz, or 150000. In degrees 0 gives 1 and -3 gives
    // 179. A distance becomes travel time: 3 m at about 343.37 m/s is 8736 microseconds. A bare
    // delay takes the unit of the settings, so 2 is 2 ms, and with units 2 a 7 is 7 feet.
    const CCase acCases[] = {
        {VALUE_GAIN, cWith(0, -10000, 1500), "0.29", 29},
        {VALUE_GAIN, cWith(0, -10000, 1500), "-3.57", -357},
        {VALUE_GAIN, cWith(0, -10000, 1500), "1.999", 199},
        {VALUE_GAIN, cWith(0, -10000, 1500), "-3.5 dB", -350},
        {VALUE_GAIN, cWith(0, -10000, 1500), "+2db", 200},
        {VALUE_GAIN, cWith(TEXT_STYLE_WHOLE_DB, -10000, 1500), "2.5", 200},
        {VALUE_GAIN, cWith(TEXT_STYLE_WHOLE_DB, -10000, 1500), "2.6", 300},
        {VALUE_GAIN, cWith(0, -10000, 1500), "40", 1500},
        {VALUE_GAIN, cWith(0, -10000, 1500), "-400", -10000},
        {VALUE_GAIN, cWith(0, -10000, 1500), "", NONE},
        {VALUE_GAIN, cWith(0, -10000, 1500), "   ", NONE},
        {VALUE_GAIN, cWith(0, -10000, 1500), "loud", NONE},
        {VALUE_GAIN, cWith(0, -10000, 1500), "1,5", NONE},
        {VALUE_GAIN, cWith(0, -10000, 1500), "3 volts", NONE},
        {VALUE_GAIN, cWith(0, -10000, 1500), "inf", NONE},
        {VALUE_GAIN, cWith(0, -10000, 1500), "1e999", NONE},
        {VALUE_FREQUENCY, cWith(0, 2000, 2000000), "1k5", 150000},
        {VALUE_FREQUENCY, cWith(0, 2000, 2000000), "1k 5", 150000},
        {VALUE_FREQUENCY, cWith(0, 2000, 2000000), "1.25 kHz", 125000},
        {VALUE_FREQUENCY, cWith(0, 2000, 2000000), "1k00kHz", 100000},
        {VALUE_FREQUENCY, cWith(0, 2000, 2000000), "440Hz", 44000},
        {VALUE_FREQUENCY, cWith(0, 2000, 2000000), "440.5", 44050},
        {VALUE_FREQUENCY, cWith(0, 2000, 2000000), "0.005", 2000},
        {VALUE_FREQUENCY, cWith(0, 2000, 2000000), "50k", 2000000},
        {VALUE_FREQUENCY, cWith(0, 2000, 2000000), "1,5k", NONE},
        {VALUE_FREQUENCY, cWith(0, 2000, 2000000), "1kq", NONE},
        {VALUE_Q, cWith(0, 25, 12800), "0.707", 71},
        {VALUE_Q, cWith(0, 25, 12800), "900", 12800},
        {VALUE_Q, cBandwidth, "1", 141},
        {VALUE_Q, cBandwidth, "0", NONE},
        {VALUE_Q, cPhase, "0", 1},
        {VALUE_Q, cPhase, "90.5", 90},
        {VALUE_Q, cPhase, "-3", 179},
        {VALUE_MULTIPLE, cWith(0, 1, 8), "3x", 3},
        {VALUE_INTEGER, cWith(0, 0, 100), "2.7", 2},
        {VALUE_INTEGER, cWith(0, 0, 100), "x", NONE},
        {VALUE_TWO_DIGIT, cWith(0, 0, 59), "75", 59},
        {VALUE_DELAY, cDelayIn(0), "2.3ms", 2300},
        {VALUE_DELAY, cDelayIn(0), "2ms", 2000},
        {VALUE_DELAY, cDelayIn(0), "3m", 8736},
        {VALUE_DELAY, cDelayIn(0), "150 us", 150},
        {VALUE_DELAY, cDelayIn(0), "34.337189cm", 1000},
        {VALUE_DELAY, cDelayIn(0), "-2", 2000},
        {VALUE_DELAY, cDelayIn(2), "7", 6213},
        {VALUE_DELAY, cDelayIn(2), "7'", 6213},
        {VALUE_DELAY, cDelayIn(0), "7 furlongs", NONE},
        {VALUE_TIME, cWith(0, 0, 10000000), "2.3", 2300},
        {VALUE_TIME, cWith(0, 0, 10000000), "0.0015", 1},
        {VALUE_TIME, cWith(0, 0, 10000000), "1.5s", 1500000},
        {VALUE_TIME, cWith(0, 0, 10000000), "250US", 250},
        {VALUE_PIN, cWith(0), "012345", 12345},
        {VALUE_PIN, cWith(0), "1234567", NONE},
        {VALUE_PIN, cWith(0), "-1234", NONE},
        {VALUE_PIN, cWith(0), "12.5", NONE},
        {VALUE_PIN, cPin4, "9999", 9999},
        {VALUE_PIN, cPin4, "12345", NONE},
        {VALUE_PIN, cWith(0), "", NONE},
    };
    for (const CCase& cCase : acCases)
    {
        // The current message holds 11 and 22, so a value word that is left over instead of
        // cleared is caught by the zero checks below.
        const std::optional<CControlMessage> cSent =
            ParseTextValue(cValue(cCase.lKind, 11, 22), cCase.strTyped, cCase.cSettings);
        SCOPED_TRACE("kind " + std::to_string(cCase.lKind) + " \"" + cCase.strTyped + "\"");
        if (cCase.llSent == NONE)
        {
            EXPECT_FALSE(cSent.has_value());
            continue;
        }
        // ASSERT and not EXPECT, since the lines after it read the optional; a failure ends the
        // test and leaves the remaining rows unrun.
        ASSERT_TRUE(cSent.has_value());
        // The binding words of the current value go with every new value.
        EXPECT_TRUE(cSent->bEquals(CControlBinding(7, 2, 3, 4, 5, 6)));
        if (cCase.lKind == VALUE_GAIN)
        {
            EXPECT_EQ(cSent->m_lValueKind, VALUE_GAIN);
            EXPECT_EQ(cSent->m_lValue2, cCase.llSent);
            EXPECT_EQ(cSent->m_lValue, 0);
        }
        else
        {
            // A PIN is sent as a plain integer, so the leading zero of 012345 is gone and the
            // value is 12345.
            EXPECT_EQ(cSent->m_lValueKind, cCase.lKind == VALUE_PIN ? VALUE_INTEGER : cCase.lKind);
            EXPECT_EQ(cSent->m_lValue, cCase.llSent);
            EXPECT_EQ(cSent->m_lValue2, 0);
        }
    }
}

TEST(TextControlValuesTest, TextsAndAddressesAreTakenWhole)
{
    // The blank inside the name must survive, unlike in numbers, where a blank may stand before
    // the unit.
    const std::optional<CControlMessage> cName = ParseTextValue(cValue(VALUE_STRING, 0), "Main hall", cWith(0));
    ASSERT_TRUE(cName.has_value());
    EXPECT_EQ(cName->m_lValueKind, VALUE_STRING);
    EXPECT_EQ(cName->m_strText, CXPString("Main hall"));

    const std::optional<CControlMessage> cAddress = ParseTextValue(cValue(VALUE_IP_ADDRESS, 0), "10.0.1.254", cWith(0));
    ASSERT_TRUE(cAddress.has_value());
    // The first number lands in the top byte: 10, 0, 1 and 254 are 0A, 00, 01 and FE.
    EXPECT_EQ(static_cast<uint32_t>(cAddress->m_lValue), 0x0A0001FEu);
    // Refused are an empty text, three numbers instead of four, a number above 255 and a part that
    // is not a number.
    for (const char* pchBad : {"", "10.0.1", "10.0.1.256", "ten.0.0.1"})
        EXPECT_FALSE(ParseTextValue(cValue(VALUE_IP_ADDRESS, 0), pchBad, cWith(0)).has_value()) << pchBad;
}

TEST(TextControlValuesTest, StepsFollowTheirTablesAndStopAtTheEnds)
{
    struct CCase
    {
        int32_t lKind;
        int32_t lValue;
        bool bUp;
        bool bFine;
                int64_t llNext;
    };
    // Frequency moves along a table with about 2.3% between entries: 100000 goes to 102337 or
    // 97716. Stepping up, a value between entries counts as the entry above it, so for Q 99 and
    // 100 both lead to 106. Delay moves by 1 up to 100 and by 10 after that in these rows, and
    // going down from the edge uses the smaller step: 100 goes up to 110 but down to 99. At their
    // ends frequency and Q send nothing, while delay gives its limit, so 0 stepped down still
    // returns 0. Integers have no steps.
    const CCase acCases[] = {
        {VALUE_GAIN, -10005, false, false, -10000},
        {VALUE_GAIN, -995, false, false, -1005},
        {VALUE_FREQUENCY, 2016, true, false, 2110},
        {VALUE_FREQUENCY, 2015, false, false, NONE},
        {VALUE_FREQUENCY, 100000, true, false, 102337},
        {VALUE_FREQUENCY, 100000, false, false, 97716},
        {VALUE_FREQUENCY, 1969831, true, false, NONE},
        {VALUE_Q, 12800, true, false, NONE},
        {VALUE_Q, 25, false, false, NONE},
        {VALUE_Q, 100, true, false, 106},
        {VALUE_Q, 99, true, false, 106},
        {VALUE_DELAY, 99, true, false, 100},
        {VALUE_DELAY, 100, true, false, 110},
        {VALUE_DELAY, 100, false, false, 99},
        {VALUE_DELAY, 1000, false, false, 990},
        {VALUE_DELAY, 1000, true, true, 1010},
        {VALUE_DELAY, 5, false, true, 4},
        {VALUE_DELAY, 0, false, false, 0},
        {VALUE_DELAY, 1999990, true, false, 2000000},
        {VALUE_INTEGER, 5, true, false, NONE},
    };
    for (const CCase& cCase : acCases)
    {
        // The value goes into both words, so one table serves gain, which is read from m_lValue2,
        // and the other kinds.
        CControlMessage cCurrent = cValue(cCase.lKind, cCase.lValue, cCase.lValue);
        // The range starts at -10000, so a gain of -10005 stepped down is brought up to that
        // limit.
        const std::optional<CControlMessage> cNext =
            StepTextValue(cCurrent, cCase.bUp, cCase.bFine, cWith(0, -10000, 2000000));
        SCOPED_TRACE("kind " + std::to_string(cCase.lKind) + " from " + std::to_string(cCase.lValue));
        if (cCase.llNext == NONE)
        {
            EXPECT_FALSE(cNext.has_value());
            continue;
        }
        ASSERT_TRUE(cNext.has_value());
        EXPECT_EQ(cCase.lKind == VALUE_GAIN ? cNext->m_lValue2 : cNext->m_lValue, cCase.llNext);
    }
    // A Q shown in degrees steps by one degree and not along the Q table: 0 goes up to 1, and down
    // from 0 there is nothing to send.
    CTextValueSettings cPhase = cWith(0, 0, 179);
    cPhase.bPhaseDegrees = true;
    EXPECT_FALSE(StepTextValue(cValue(VALUE_Q, 0), false, false, cPhase).has_value());
    EXPECT_EQ(StepTextValue(cValue(VALUE_Q, 0), true, false, cPhase)->m_lValue, 1);
}

TEST(TextControlValuesTest, DragPositionsSurviveEmptyAndZeroRanges)
{
    struct CCase
    {
        int32_t lKind;
        int32_t lValue;
        int32_t lLow;
        int32_t lHigh;
        double dPosition;
    };
    // Frequency lies on a logarithmic scale: 200000 in 2000 to 2000000 is log(100) / log(1000),
    // two thirds. With a low end of 0 the logarithm has no finite value, and with equal ends the
    // width is 0, so these rows expect position 0 and not a NaN. A gain beyond the range stays at
    // its end, 1.0 here.
    const CCase acCases[] = {
        {VALUE_GAIN, 0, -1000, 1000, 0.5},     {VALUE_FREQUENCY, 200000, 2000, 2000000, 2.0 / 3.0},
        {VALUE_FREQUENCY, 0, 0, 2000000, 0.0}, {VALUE_TIME, 500, 0, 0, 0.0},
        {VALUE_INTEGER, 5, 5, 5, 0.0},         {VALUE_GAIN, 99999, -1000, 1000, 1.0},
    };
    for (const CCase& cCase : acCases)
        EXPECT_NEAR(
            dTextValuePosition(cValue(cCase.lKind, cCase.lValue, cCase.lValue), cWith(0, cCase.lLow, cCase.lHigh)),
            cCase.dPosition, 1e-9)
            << cCase.lKind;
    // Halfway on the logarithmic scale is 2000 * sqrt(1000), 63245.55, cut to 63245.
    EXPECT_EQ(DragTextValue(cValue(VALUE_FREQUENCY, 0), 0.5, cWith(0, 2000, 2000000))->m_lValue, 63245);
    // A range of 0 to 0 still sends a frequency of 1 and not 0.
    EXPECT_EQ(DragTextValue(cValue(VALUE_FREQUENCY, 0), 1.0, cWith(0, 0, 0))->m_lValue, 1);
    // 0.26 of the way from -1000 to 1000 is -480, which whole dB rounds to -500.
    EXPECT_EQ(DragTextValue(cValue(VALUE_GAIN, 0), 0.26, cWith(TEXT_STYLE_WHOLE_DB, -1000, 1000))->m_lValue2, -500);
    // 1 + 0.5 * 3 is 2.5, cut to 2.
    EXPECT_EQ(DragTextValue(cValue(VALUE_MULTIPLE, 0), 0.5, cWith(0, 1, 4))->m_lValue, 2);
    EXPECT_FALSE(DragTextValue(cValue(VALUE_STRING, 0), 0.5, cWith(0, 1, 4)).has_value());
}

TEST(TextControlValuesTest, EditorsKeepOnlyTheCharactersOfTheirKind)
{
    // The numeric sets hold the point but no comma, in line with the parser, and the unit letters
    // in upper and lower case. Only gain lets a sign be typed.
    EXPECT_EQ(strTextValueCharacters(VALUE_GAIN), " +-DBdb.0123456789");
    EXPECT_EQ(strTextValueCharacters(VALUE_FREQUENCY), " KHZkhz.0123456789");
    EXPECT_EQ(strTextValueCharacters(VALUE_Q), " .0123456789");
    EXPECT_EQ(strTextValueCharacters(VALUE_INTEGER), " .0123456789");
    EXPECT_EQ(strTextValueCharacters(VALUE_DELAY), " 'UMSFTumsft.0123456789");
    EXPECT_EQ(strTextValueCharacters(VALUE_TIME), " 'MUSmus.0123456789");
    EXPECT_EQ(strTextValueCharacters(VALUE_STRING), "");
}
