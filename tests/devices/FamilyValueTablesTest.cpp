/*
 * Asks offline devices for parameter values and checks the kind, value and text of each answer,
 * one test per family. A test lists its expectations as constant rows and passes them to
 * vExpectRows, which creates a device through the core, names it and puts each row's address to
 * cGetParameter. Six of the tests then pass a list of device-level codes to vExpectEmpty, which
 * turns them into rows without an answer and uses the same function; Gir and Vyb keep such rows in
 * their tables. Each call builds its own services, core and device, while the rows of one call
 * share a device and run in order.
 */
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>

// Every family answers each row of its value table, offline on a device fresh from the factory, with the row's kind
// and, where the row names one, its value (value 2 for gains) or text. A kind of 0 is the all-zero answer.
namespace
{
// Goes into the binding as it stands, as MODULE does, and so reaches the device as a negative
// channel number. OUT is different: vExpectRows replaces it before asking.
constexpr int32_t DEVICE = -1;
constexpr int32_t MODULE = -2;
// The first output, whatever the model's inputs.
constexpr int32_t OUT = -100;
// A row of this kind is checked for an empty answer only, so a value or text given with it would
// not be looked at.
constexpr int32_t NONE = 0;
// vExpectRows gives the device this name before the first question, so a row that expects it
// proves that the answer follows the device's current name.
constexpr const char* NAME = "Stage Left";

// The first five fields are the address asked, in the order in which the binding takes them after
// the device ID. The rest is the expected answer.
struct ValueRow
{
    int32_t lChannel, lObject, lParameter, lIndex, lSubIndex;
    int32_t lKind;
    // Optional because 0 is itself a common expected value: D(5, FLAG, 0) demands 0, while D(55,
    // MULTIPLE) checks the kind and leaves the value open.
    std::optional<int32_t> oValue = std::nullopt;
    // Null leaves the text unchecked, whereas an empty string demands an empty text, as in T(31,
    // "").
    const char* pchText = nullptr;
};

// A device-level row of the code, with index and sub-index 0.
constexpr ValueRow D(int32_t lCode, int32_t lKind, std::optional<int32_t> oValue = std::nullopt,
                     const char* pchText = nullptr)
{
    return {DEVICE, 0, lCode, 0, 0, lKind, oValue, pchText};
}
constexpr ValueRow T(int32_t lCode, const char* pchText, int32_t lObject = 0)
{
    // The kind is fixed to a string and the index and sub-index to 0; rows that need another index
    // are written out in braces.
    return {DEVICE, lObject, lCode, 0, 0, VALUE_STRING, std::nullopt, pchText};
}

void vExpectRows(uint32_t ulType, std::span<const ValueRow> cRows)
{
    // Declared before the core so that it is destroyed after it: the scripted services are in
    // place for the whole life of the core.
    CScopedScriptedServices cServices;
    CCore cCore;
    std::unique_ptr<CDevice> pcOwned = cCore.pcCreateDevice(ulType, 0, "", "");
    // A failed ASSERT returns from this function only, which keeps the null pointer from being
    // dereferenced below; the calling test carries on with its next call.
    ASSERT_NE(pcOwned, nullptr);
    // Taken before the pointer is moved away, since pcOwned is null afterwards. The move changes
    // the owner and not the object's address, so the reference stays good while the core holds the
    // device.
    CDevice& cDevice = *pcOwned;
    cCore.vAddDevice(std::move(pcOwned), 0, false);
    cDevice.m_strName = CXPString(NAME);
    // Channels count the inputs first and the outputs after them, so the number of inputs is also
    // the channel of the first output: with 8 inputs, channels 0 to 7 are inputs and OUT becomes
    // 8.
    const auto lOutput = static_cast<int32_t>(cDevice.ulGetNumInputs());
    for (const ValueRow& cRow : cRows)
    {
        const int32_t lChannel = cRow.lChannel == OUT ? lOutput : cRow.lChannel;
        // The checks below are shared by all rows, so this trace is what tells which row failed.
        // It shows the channel really asked, not the OUT placeholder, and ends with the loop pass.
        SCOPED_TRACE(testing::Message() << "type " << ulType << ": channel " << lChannel << ", object " << cRow.lObject
                                        << ", parameter " << cRow.lParameter << ", index " << cRow.lIndex
                                        << ", sub-index " << cRow.lSubIndex);
        // The device's own ID is the target, which the answer has to bring back.
        const CControlBinding cBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, cRow.lObject,
                                       cRow.lParameter, cRow.lIndex, cRow.lSubIndex);
        const CControlMessage cAnswer = cDevice.cGetParameter(CControlMessage(cBinding));
        EXPECT_EQ(cAnswer.m_lValueKind, cRow.lKind);
        if (cRow.lKind == NONE)
        {
            // An empty answer does not echo the address, so the comparisons below would fail for
            // it and are skipped.
            EXPECT_EQ(cAnswer.m_lTarget, 0);
            continue;
        }
        // An answer has to name the question it belongs to. Target, channel and parameter are
        // compared; object, index and sub-index are not.
        EXPECT_EQ(cAnswer.m_lTarget, cBinding.m_lTarget);
        EXPECT_EQ(cAnswer.m_lChannel, lChannel);
        EXPECT_EQ(cAnswer.m_lParameter, cRow.lParameter);
        // Tests whether the row names a value, not whether that value is non-zero, so an expected
        // 0 is still compared.
        if (cRow.oValue)
        {
            // A gain row such as {0, 7, 0, 0, 0, GAIN, -20000} is compared with m_lValue2, and a
            // row such as D(10, MULTIPLE, -8) with m_lValue.
            EXPECT_EQ(cRow.lKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue, *cRow.oValue);
        }
        if (cRow.pchText != nullptr)
        {
            EXPECT_EQ(cAnswer.m_strText.strGetString(), cRow.pchText);
        }
    }
}

// Each listed code answers nothing.
void vExpectEmpty(uint32_t ulType, std::initializer_list<int32_t> cCodes)
{
    // Only the device-level address of a code is asked, with object, index and sub-index 0. The
    // same code may still answer elsewhere: 34 is in the empty list for Wux, yet its table has a
    // flag for 34 on channel 0.
    std::vector<ValueRow> vecRows;
    for (const int32_t lCode : cCodes)
        vecRows.push_back(D(lCode, NONE));
    // Runs on a new device, so nothing done while the family's table was checked can affect these
    // answers.
    vExpectRows(ulType, vecRows);
}

// Short names for the kinds used most, to keep a row on one line; the rarer kinds appear under
// their full names.
constexpr int32_t FLAG = VALUE_FLAG;
constexpr int32_t MULTIPLE = VALUE_MULTIPLE;
constexpr int32_t TEXT = VALUE_STRING;
constexpr int32_t GAIN = VALUE_GAIN;
constexpr int32_t IP = VALUE_IP_ADDRESS;
constexpr int32_t INTEGER = VALUE_INTEGER;
} // namespace

TEST(FamilyValueTablesTest, Wux)
{
    // One code can answer differently by index and sub-index: 19 is a text at 0 and 0, a flag at
    // sub-index 1, a multiple at index 100 and a flag at index 101. Several channel rows come in
    // pairs that fix where a range ends. Object 3, parameter 2 answers at index 0 but not 1 on an
    // input, and at index 1 but not 2 on an output. Object 6, parameter 1 answers at index 2 but
    // not 3.
    static constexpr ValueRow ROWS[] = {
        // Pages, views and what the editor selects, as a new editor shows them.
        D(0, FLAG, 1),
        D(1, FLAG, 0),
        D(5, FLAG, 0),
        D(45, FLAG, 0),
        D(64, FLAG, 0),
        D(6, FLAG, 0),
        D(7, FLAG, 0),
        D(8, MULTIPLE, 0),
        D(9, MULTIPLE, 0),
        D(10, MULTIPLE, -8),
        D(46, MULTIPLE, -8),
        // Names, presets and the System page.
        T(11, NAME),
        D(12, FLAG, 0),
        T(19, "--"),
        {DEVICE, 0, 19, 0, 1, FLAG, 0},
        {DEVICE, 0, 19, 100, 0, MULTIPLE, 0},
        {DEVICE, 0, 19, 101, 0, FLAG, 0},
        {DEVICE, 0, 20, 0, 4, FLAG, 0},
        T(22, "Input A"),
        T(24, "Routing Mode : Mix Matrix"),
        {DEVICE, 0, 28, 1, 0, MULTIPLE, 0},
        T(31, ""),
        D(33, FLAG, 0),
        D(35, FLAG, 0),
        D(36, FLAG, 0),
        D(48, FLAG, 0),
        D(49, FLAG, 0),
        D(50, FLAG, 0),
        D(61, FLAG, 0),
        D(62, FLAG, 0),
        D(37, MULTIPLE, 0),
        D(38, MULTIPLE, -1),
        D(1000, MULTIPLE, -1),
        D(47, FLAG, 0),
        T(63, "- - -"),
        D(55, MULTIPLE),
        D(56, MULTIPLE),
        D(59, MULTIPLE),
        D(60, MULTIPLE),
        D(65, MULTIPLE),
        D(66, MULTIPLE),
        {DEVICE, 0, 66, 0, 6, TEXT},
        D(67, FLAG, 0),
        D(68, FLAG, 1),
        D(69, IP, 0),
        D(70, INTEGER, 0),
        // Channels: commands, blocks (EQ filters by display position), meters offline.
        {0, -1, 34, 0, 0, FLAG, 0},
        {OUT, -1, 35, 0, 0, FLAG, 0},
        {0, -1, 36, 0, 0, NONE},
        {0, 0, 0, 0, 0, GAIN, 0},
        {0, 0, 1, 0, 0, FLAG, 0},
        {OUT, 1, 0, 0, 3, GAIN},
        {0, 2, 0, 0, 0, VALUE_DELAY, 0},
        {0, 3, 2, 0, 0, VALUE_FREQUENCY},
        {0, 3, 3, 0, 0, VALUE_Q},
        {0, 3, 2, 1, 0, NONE},
        {OUT, 3, 2, 1, 0, VALUE_FREQUENCY},
        {OUT, 3, 2, 2, 0, NONE},
        {0, 4, 0, 0, 0, NONE},
        {0, 5, 1, 0, 0, INTEGER},
        {0, 5, 2, 0, 0, VALUE_TIME},
        {OUT, 5, 0, 0, 0, NONE},
        {0, 6, 1, 2, 0, GAIN},
        {0, 6, 1, 3, 0, NONE},
        {OUT, 6, 1, 0, 0, NONE},
        {0, 7, 0, 0, 0, GAIN, -20000},
        {0, 7, 1, 0, 0, GAIN, 0},
        {OUT, 7, 1, 0, 0, GAIN, 0},
        {OUT, 8, 0, 0, 0, GAIN, 0},
        {0, 8, 0, 0, 0, NONE},
        {0, 9, 0, 1, 0, GAIN, 0},
        {0, 10, 0, 0, 0, GAIN, -20000},
        {OUT, 10, 0, 0, 0, NONE},
        {0, 11, 0, 0, 0, NONE},
        {OUT, 16, 1, 0, 0, GAIN},
        {0, 16, 1, 0, 0, NONE},
        {0, 17, 0, 2, 0, MULTIPLE},
        {OUT, 17, 1, 7, 0, MULTIPLE},
        {0, 17, 0, 0, 6, TEXT},
        // Module slots.
        {MODULE, 100, 102, 0, 0, TEXT, std::nullopt, "Module 1"},
        {MODULE, 100, 101, 0, 0, TEXT},
        {MODULE, 100, 103, 0, 0, TEXT},
        {MODULE, 100, 104, 0, 0, TEXT},
        {MODULE, 100, 105, 0, 0, TEXT},
        {MODULE, 100, 106, 0, 0, TEXT, std::nullopt, "File version:  0"},
        {MODULE, 100, 107, 0, 0, FLAG, 0},
        {MODULE, 100, 111, 0, 0, MULTIPLE},
        {MODULE, 100, 108, 0, 0, NONE},
        {MODULE, 0, 0, 0, 0, GAIN},
        {MODULE, 2, 0, 0, 0, VALUE_DELAY},
    };
    vExpectRows(319, ROWS);
    // 71 and 1001 lie just past 70 and 1000, the highest codes of their ranges in the table, and
    // so guard the upper ends.
    vExpectEmpty(319, {13, 14, 15, 16, 17, 18, 21, 23, 25, 26, 27, 29, 30,  32,
                       34, 39, 40, 41, 42, 43, 44, 51, 52, 53, 54, 71, 1001});
}

// Code numbers belong to a family, so rows cannot be copied from one table to another: the device
// name is code 7 here, 11 for Wux, 4 for Hul and 10 for Jux.
TEST(FamilyValueTablesTest, Rav)
{
    // The channel decides what a code means. 33 answers as a flag on channel 0 with object -1 but
    // is in the empty list for the device itself, while 35 on the same channel answers nothing.
    static constexpr ValueRow ROWS[] = {
        D(0, FLAG, 1),
        D(5, FLAG, 0),
        D(6, FLAG, 1),
        T(7, NAME),
        D(8, FLAG, 1),
        D(9, FLAG, 0),
        D(10, FLAG, 0),
        T(17, "--"),
        {DEVICE, 0, 17, 30, 0, MULTIPLE, 0},
        {DEVICE, 0, 17, 0, 1, FLAG, 0},
        D(18, FLAG, 0),
        T(20, "Input A"),
        T(22, "Routing Mode : Mix Matrix"),
        D(26, MULTIPLE, 0),
        T(29, "Input A"),
        T(30, ""),
        D(32, FLAG, 0),
        D(34, FLAG, 0),
        {0, 0, 0, 0, 0, GAIN, 0},
        {0, 3, 2, 0, 0, VALUE_FREQUENCY},
        {OUT, 4, 0, 0, 0, GAIN},
        {0, 5, 0, 0, 0, GAIN},
        {0, 6, 2, 0, 0, VALUE_FREQUENCY},
        {0, 7, 0, 0, 0, GAIN, -20000},
        {0, 7, 1, 0, 0, GAIN, 0},
        {OUT, 8, 0, 0, 0, GAIN, 0},
        {0, 9, 0, 0, 0, GAIN, 0},
        {0, 10, 0, 0, 0, GAIN, -20000},
        {0, -1, 33, 0, 0, FLAG, 0},
        {0, -1, 34, 0, 0, FLAG, 0},
        {0, -1, 35, 0, 0, NONE},
        {0, 11, 0, 0, 0, NONE},
    };
    vExpectRows(201, ROWS);
    // With the table this settles each device-level code from 5 to 34; 1 to 4 are not asked. A
    // code that gains an answer has to move from this list to the table.
    vExpectEmpty(201, {11, 12, 13, 14, 15, 16, 19, 21, 23, 24, 25, 27, 28, 31, 33});
}

TEST(FamilyValueTablesTest, Hul)
{
    static constexpr ValueRow ROWS[] = {
        D(0, FLAG, 1),
        D(1, FLAG, 0),
        D(2, FLAG, 0),
        D(3, FLAG, 1),
        T(4, NAME),
        T(5, "Input A"),
        D(6, FLAG, 0),
        T(13, "--"),
        {DEVICE, 0, 13, 20, 0, MULTIPLE, 0},
        {DEVICE, 0, 13, 0, 1, FLAG, 0},
        D(14, FLAG, 0),
        T(18, ""),
        {0, 0, 0, 0, 0, GAIN, 0},
        {0, 7, 0, 0, 0, GAIN, -20000},
        {0, 7, 1, 0, 0, GAIN, 0},
        {OUT, 8, 0, 0, 0, GAIN, 0},
        {0, 9, 0, 0, 0, GAIN, 0},
        {0, 10, 0, 0, 0, GAIN, -20000},
    };
    vExpectRows(203, ROWS);
    // Table and list together cover the device-level codes 0 to 22 without a gap.
    vExpectEmpty(203, {7, 8, 9, 10, 11, 12, 15, 16, 17, 19, 20, 21, 22});
}

TEST(FamilyValueTablesTest, Mok)
{
    // Object 11 answers with a gain on the first input and with nothing on the first output; the
    // Wux, Rav and Jux tables expect nothing from it on the input either. 35 and 36 are flags both
    // for the device and for a channel, whereas 34 is one for the channel only.
    static constexpr ValueRow ROWS[] = {
        D(0, FLAG, 1),
        D(6, FLAG, 0),
        D(7, FLAG, 1),
        T(8, NAME),
        D(9, FLAG, 1),
        D(10, FLAG, 0),
        D(11, FLAG, 0),
        T(18, "--"),
        {DEVICE, 0, 18, 100, 0, MULTIPLE, 0},
        {DEVICE, 0, 18, 0, 1, FLAG, 0},
        {DEVICE, 0, 18, 101, 0, FLAG, 0},
        D(19, FLAG, 0),
        T(21, "Input A"),
        T(23, "Routing Mode : Mix Matrix"),
        D(27, MULTIPLE, 0),
        T(30, "Input A"),
        T(31, ""),
        D(33, FLAG, 0),
        D(35, FLAG, 0),
        D(36, FLAG, 0),
        D(37, FLAG, 0),
        D(38, MULTIPLE, 0),
        {0, -1, 34, 0, 0, FLAG, 0},
        {0, -1, 35, 0, 0, FLAG, 0},
        {0, -1, 36, 0, 0, FLAG, 0},
        {0, 7, 0, 0, 0, GAIN, -20000},
        {OUT, 7, 1, 0, 0, GAIN},
        {OUT, 8, 0, 0, 0, GAIN, 0},
        {0, 9, 0, 0, 0, GAIN, 0},
        {0, 10, 0, 0, 0, GAIN, -20000},
        {0, 11, 0, 0, 0, GAIN},
        {OUT, 11, 0, 0, 0, NONE},
    };
    vExpectRows(301, ROWS);
    // Completes the device-level codes from 6 to 39, where 39 is one past the last that answers.
    vExpectEmpty(301, {12, 13, 14, 15, 16, 17, 20, 22, 24, 25, 26, 28, 29, 32, 34, 39});
}

TEST(FamilyValueTablesTest, Jux)
{
    // The default texts differ by family as well: code 21 gives "Input 1" here and "Input A" for
    // Mok. 41 has no value in its row, so only its kind is fixed.
    static constexpr ValueRow ROWS[] = {
        D(0, FLAG, 1),
        D(8, FLAG, 0),
        D(37, FLAG, 0),
        D(39, FLAG, 0),
        D(9, FLAG, 1),
        T(10, NAME),
        D(11, FLAG, 0),
        T(18, "--"),
        {DEVICE, 0, 18, 100, 0, MULTIPLE, 0},
        {DEVICE, 0, 18, 0, 1, FLAG, 0},
        D(19, FLAG, 0),
        T(21, "Input 1"),
        T(23, ""),
        T(30, "Input 1"),
        T(31, ""),
        D(33, FLAG, 0),
        D(34, FLAG, 0),
        D(35, FLAG, 0),
        D(36, MULTIPLE, 0),
        D(38, FLAG, 0),
        D(40, MULTIPLE, 0),
        D(41, FLAG),
        D(42, MULTIPLE, 0),
        D(45, FLAG, 0),
        D(46, FLAG, 1),
        D(47, IP, 0),
        D(48, INTEGER, 0),
        {0, -1, 34, 0, 0, FLAG, 0},
        {0, -1, 35, 0, 0, FLAG, 0},
        {0, 7, 0, 0, 0, GAIN, -20000},
        {0, 7, 1, 0, 0, GAIN, 0},
        {OUT, 8, 0, 0, 0, GAIN, 0},
        {0, 9, 0, 0, 0, GAIN, 0},
        {0, 10, 0, 0, 0, GAIN, -20000},
        {0, 11, 0, 0, 0, NONE},
    };
    vExpectRows(501, ROWS);
    // Fills the gaps between 8 and 50; 49 and 50 follow directly on 48, the highest code with an
    // answer.
    vExpectEmpty(501, {12, 13, 14, 15, 16, 17, 20, 22, 24, 25, 26, 27, 28, 29, 32, 43, 44, 49, 50});
}

TEST(FamilyValueTablesTest, Tarsk)
{
    // No row uses OUT. Object 8, which the five tables above ask on the first output, answers here
    // on channel 0, and the default texts say "Output 1" accordingly.
    static constexpr ValueRow ROWS[] = {
        D(0, FLAG, 1),
        D(6, FLAG, 0),
        D(7, FLAG, 1),
        T(8, NAME),
        D(9, FLAG, 0),
        T(16, "--"),
        {DEVICE, 0, 16, 30, 0, MULTIPLE, 0},
        {DEVICE, 0, 16, 0, 1, FLAG, 0},
        D(17, FLAG, 0),
        T(19, "Output 1"),
        T(21, ""),
        D(25, MULTIPLE, 0),
        T(28, "Output 1"),
        T(29, ""),
        D(31, FLAG, 0),
        D(32, FLAG, 0),
        D(33, FLAG, 0),
        D(36, FLAG, 0),
        D(34, MULTIPLE, 0),
        D(37, FLAG, 0),
        D(38, MULTIPLE, 0),
        D(41, FLAG, 0),
        D(42, IP, 0),
        D(43, FLAG, 1),
        D(44, INTEGER, 0),
        {0, -1, 32, 0, 0, FLAG, 0},
        {0, -1, 33, 0, 0, FLAG, 0},
        {0, 7, 0, 0, 0, GAIN, -20000},
        {0, 7, 1, 0, 0, GAIN, 0},
        {0, 8, 0, 0, 0, GAIN, 0},
        {0, 12, 1, 0, 0, FLAG},
        {0, 5, 0, 0, 0, NONE},
    };
    vExpectRows(502, ROWS);
    // Closes the range from 6 to 45 at device level, with 45 one past the last code that answers.
    vExpectEmpty(502, {10, 11, 12, 13, 14, 15, 18, 20, 22, 23, 24, 26, 27, 30, 35, 39, 40, 45});
}

TEST(FamilyValueTablesTest, Gir)
{
    // The rows with NONE stand in the table itself, so this test needs no second call. They hold
    // for a device on which no page has been made, which is the state vExpectRows leaves it in.
    static constexpr ValueRow ROWS[] = {
        T(0, NAME),
        D(1, FLAG, 0),
        D(9, MULTIPLE, 0),
        D(10, MULTIPLE, 0),
        D(28, INTEGER),
        D(29, INTEGER),
        D(44, MULTIPLE, 0),
        D(52, FLAG, 0),
        D(53, FLAG, 1),
        D(54, IP, 0),
        D(55, INTEGER, 0),
        // No page yet: the page's own values answer nothing, and no channel answers.
        D(20, NONE),
        D(21, NONE),
        D(31, NONE),
        D(32, NONE),
        D(33, NONE),
        D(34, NONE),
        {0, 0, 0, 0, 0, NONE},
    };
    vExpectRows(401, ROWS);
}

TEST(FamilyValueTablesTest, Vyb)
{
    // Rows without a value, such as D(99, FLAG), keep passing if the default changes, while D(70,
    // FLAG, 1) or D(86, MULTIPLE, 10) would fail. Codes missing from this table are not checked at
    // all, as no list of empty codes follows it.
    static constexpr ValueRow ROWS[] = {
        T(0, NAME),
        D(1, FLAG, 0),
        D(9, MULTIPLE, 0),
        D(10, MULTIPLE, 0),
        D(28, INTEGER),
        D(29, INTEGER),
        D(101, INTEGER),
        D(58, FLAG),
        D(59, FLAG),
        D(60, FLAG),
        D(72, FLAG),
        D(99, FLAG),
        D(100, MULTIPLE),
        D(70, FLAG, 1),
        D(74, FLAG, 1),
        D(55, MULTIPLE, 0),
        D(56, MULTIPLE, 0),
        D(62, FLAG, 0),
        D(75, FLAG, 1),
        D(76, FLAG, 0),
        D(77, FLAG, 0),
        D(82, MULTIPLE, 0),
        D(84, FLAG, 0),
        T(85, "Timed Preset 1"),
        D(86, MULTIPLE, 10),
        D(90, VALUE_TWO_DIGIT),
        D(91, VALUE_TWO_DIGIT),
        D(92, FLAG),
        D(98, FLAG),
        D(89, INTEGER),
        D(123, FLAG, 0),
        D(124, FLAG, 1),
        D(125, INTEGER, 0),
        D(126, IP, 0),
        // No pane yet: the panes' values answer nothing, and no channel answers.
        D(11, NONE),
        D(20, NONE),
        D(21, NONE),
        D(26, NONE),
        D(31, NONE),
        D(34, NONE),
        D(44, NONE),
        D(64, NONE),
        D(68, NONE),
        D(105, NONE),
        D(109, NONE),
        D(110, NONE),
        D(116, NONE),
        D(121, NONE),
        {0, 0, 0, 0, 0, NONE},
    };
    vExpectRows(405, ROWS);
}
