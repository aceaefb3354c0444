/*
 * Turns the values of text fields into text and back. strFormatTextValue writes a message's value
 * according to its kind. ParseTextValue reads a typed number and unit, converts them to the
 * message's own unit (hundredths of a dB, Hz or Q, microseconds for delays and times) and limits
 * the result to the range. StepTextValue and DragTextValue derive a new value from a step or from
 * a fraction of the range, and dTextValuePosition gives a value's place in it. The message passed
 * in is not changed: a new one is returned, or nothing when there is no value to send.
 */
#include "controls/TextControlValues.h"

#include "core/NumericHelpers.h"

#include <algorithm>
#include <array>
#include <boost/asio/ip/address_v4.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace
{
// Microseconds in one millisecond of sound travel, per metre and per foot: 343.37 m/s.
constexpr double FEET_PER_MS = 1.1265483;
// strDelay multiplies milliseconds by the first pair; ParseDelay divides by the _TYPED pair. A
// typed "3m" is stored as 8736 us and shows as "3.000m" again.
constexpr double METRES_PER_MS = 0.3433719;
constexpr double METRES_PER_MS_TYPED = 0.34337189;
constexpr double FEET_PER_MS_TYPED = 1.126548232;

// Written with the C locale's point whatever the user's locale.
std::string strFixed(double dValue, int iDecimals)
{
    // A number too long for the buffer makes to_chars fail, and the result is then an empty
    // string.
    std::array<char, 64> acBuffer{};
    const auto cResult =
        std::to_chars(acBuffer.data(), acBuffer.data() + acBuffer.size(), dValue, std::chars_format::fixed, iDecimals);
    if (cResult.ec != std::errc())
        return std::string();
    return std::string(acBuffer.data(), cResult.ptr);
}

// printf's "%.Nd": at least N digits after the sign.
std::string strDigits(int64_t llValue, int iMinDigits)
{
    // The sign is taken off before padding, so -5 with two digits becomes "-05". In 64 bits even
    // the lowest int32_t can be negated.
    std::string strNumber = std::to_string(llValue < 0 ? -llValue : llValue);
    if (static_cast<int>(strNumber.size()) < iMinDigits)
        strNumber.insert(0, static_cast<size_t>(iMinDigits) - strNumber.size(), '0');
    return llValue < 0 ? "-" + strNumber : strNumber;
}

// Three decimals below 9.99, two below 99.99, one from there on.
std::string strThreeWay(double dValue)
{
    return strFixed(dValue, dValue < 9.99 ? 3 : (dValue < 99.99 ? 2 : 1));
}

std::string strTime(uint32_t ulMicroseconds)
{
    // The limits lie just below the round numbers so that rounding does not show 1000 of a unit:
    // 989 is "989us", 990 is "0.990ms", and 999900 is already "1.000s".
    if (ulMicroseconds == 0)
        return "0.00ms";
    const double dMs = ulMicroseconds / 1000.0;
    if (dMs < 0.99)
        return std::to_string(ulMicroseconds) + "us";
    if (dMs < 999.9)
        return strThreeWay(dMs) + "ms";
    return strFixed(ulMicroseconds / 1000000.0, 3) + "s";
}

std::string strFrequency(uint32_t ulHundredths, uint32_t ulStyle)
{
    // At 10 Hz or below the filter counts as switched off, the same limit at which the thumbnail
    // draws a crossover flat.
    if (ulHundredths <= 1000)
        return "Out";
    const bool bUnits = (ulStyle & TEXT_STYLE_UNITS) != 0;
    const double dHz = ulHundredths / 100.0;
    if (dHz < 1000.0)
        return strFixed(dHz, dHz > 100.0 ? 0 : 1) + (bUnits ? "Hz" : "");
    const double dKHz = ulHundredths / 100000.0;
    // 150000 is 1.5 kHz and gives "1.50", or "1k50" with the k for the point, a form that
    // ParseFrequency reads back.
    std::string strNumber = strFixed(dKHz, dKHz >= 10.0 ? 1 : 2);
    if ((ulStyle & TEXT_STYLE_K_FOR_POINT) != 0)
        std::replace(strNumber.begin(), strNumber.end(), '.', 'k');
    return strNumber + (bUnits ? "kHz" : "");
}

std::string strQ(int32_t lValue, const CTextValueSettings& cSettings)
{
    if (cSettings.bPhaseDegrees)
        return std::to_string(lValue) + "\xC2\xB0";
    double dQ = lValue / 100.0;
    // A Q of 0 or less has no bandwidth.
    if (cSettings.bQAsBandwidth && dQ > 0.0)
    {
        // Bandwidth in octaves from Q, with 0.301 for log10 of 2: a Q of 1.41 gives R = 1.2515 and
        // shows as "1.00". ParseTextValue has the inverse.
        const double dR = (1.0 + 2.0 * dQ * dQ) / (2.0 * dQ * dQ);
        dQ = std::log10(dR + std::sqrt(dR * dR - 1.0)) / 0.301;
    }
    if (dQ > 30.0)
        return strFixed(dQ, 0);
    if (dQ > 10.0)
        return strFixed(dQ, 1);
    return strFixed(dQ, dQ > 1.0 ? 2 : 3);
}

std::string strLevel(const CControlMessage& cValue, const CTextValueSettings& cSettings)
{
    const uint32_t ulStyle = cSettings.ulStyle;
    // A gain travels in m_lValue2, not in m_lValue as the other numeric kinds do; cWithValue keeps
    // to the same split.
    const int32_t lLevel = cValue.m_lValue2;
    std::string strText;
    switch (ulStyle & TEXT_STYLE_LEVEL_MASK)
    {
    case TEXT_STYLE_LEVEL_ONE_DIGIT:
        // The integer division cuts towards zero: -1250 shows as "-12", and -50 as "0" without its
        // sign.
        strText = strDigits(lLevel / 100, 1);
        break;
    case TEXT_STYLE_LEVEL_TWO_DIGITS:
        strText = strDigits(lLevel / 100, 2);
        break;
    case TEXT_STYLE_LEVEL_DECIMAL:
    {
        // Only this style adds the offset, and only to the shown text; the message keeps its
        // level.
        double dLevel = lLevel / 100.0;
        if ((ulStyle & TEXT_STYLE_ADD_OFFSET) != 0)
            dLevel += cSettings.lLevelOffset / 100.0;
        strText = strFixed(dLevel, 1);
        break;
    }
    default:
        if ((ulStyle & TEXT_STYLE_PERCENT) != 0)
        {
            // Both differences are taken in 64 bits, since a wide range could overflow 32. From
            // -6000 to 1000, a level of -2500 is 3500 of 7000 and shows as "50%".
            const int64_t llSpan = static_cast<int64_t>(cSettings.lRangeHigh) - cSettings.lRangeLow;
            // A field with no range shows its level as none of it.
            const int64_t llPercent =
                llSpan != 0 ? (static_cast<int64_t>(lLevel) - cSettings.lRangeLow) * 100 / llSpan : 0;
            strText = std::to_string(llPercent) + "%";
        }
        break;
    }
    if ((ulStyle & TEXT_STYLE_UNITS) != 0)
        strText += " dB";
    // A muted field drops the number and its unit alike.
    return cSettings.bMutedText ? "Mute" : strText;
}

std::string strDelay(uint32_t ulMicroseconds, uint32_t ulUnits)
{
    const double dMs = ulMicroseconds / 1000.0;
    // Unit 0 shows time, 1 metres and 2 feet; an unknown unit gives an empty text. 1000 us is
    // "1.00ms"-like time, "0.343m" or "1.127ft".
    switch (ulUnits)
    {
    case 0:
        return strTime(ulMicroseconds);
    case 1:
        return strThreeWay(dMs * METRES_PER_MS) + "m";
    case 2:
        return strThreeWay(dMs * FEET_PER_MS) + "ft";
    default:
        return std::string();
    }
}

// The leading number of a text: blanks, a sign, digits with one point, an exponent. Read in the C locale.
struct CLeadingNumber
{
    double dValue = 0.0;
    // Where the text goes on after the number.
    size_t ulEnd = 0;
};

// Gives nothing when the text does not start with a finite number. The sign is read by hand
// because from_chars takes no plus sign.
std::optional<CLeadingNumber> ReadLeadingNumber(const std::string& strText)
{
    size_t ulStart = strText.find_first_not_of(" \t");
    if (ulStart == std::string::npos)
        return std::nullopt;
    bool bNegative = false;
    if (strText[ulStart] == '+' || strText[ulStart] == '-')
    {
        bNegative = strText[ulStart] == '-';
        ++ulStart;
    }
    // from_chars would also read "inf" and "nan": a typed value starts with a digit or the point.
    if (ulStart >= strText.size() ||
        !(std::isdigit(static_cast<unsigned char>(strText[ulStart])) != 0 || strText[ulStart] == '.'))
        return std::nullopt;
    CLeadingNumber cNumber;
    const char* pchBegin = strText.data() + ulStart;
    const auto cResult =
        std::from_chars(pchBegin, strText.data() + strText.size(), cNumber.dValue, std::chars_format::general);
    if (cResult.ec != std::errc() || !std::isfinite(cNumber.dValue))
        return std::nullopt;
    if (bNegative)
        cNumber.dValue = -cNumber.dValue;
    // Counted from the start of the whole text, blanks and sign included, so that strUnit can go
    // on from there: 3 for "-12dB".
    cNumber.ulEnd = static_cast<size_t>(cResult.ptr - strText.data());
    return cNumber;
}

// What follows the number, blanks around it removed, in lower case.
std::string strUnit(const std::string& strText, size_t ulFrom)
{
    const size_t ulStart = strText.find_first_not_of(" \t", ulFrom);
    if (ulStart == std::string::npos)
        return std::string();
    // Cannot fail or lie before ulStart, as a character other than a blank was found there.
    const size_t ulEnd = strText.find_last_not_of(" \t");
    return strLower(strText.substr(ulStart, ulEnd - ulStart + 1));
}

// The nearest integer, a half rounding down.
double dRoundHalfDown(double dValue)
{
    // 2.5 becomes 2 and 2.6 becomes 3, while -2.5 becomes -3: a half goes down, not towards zero.
    return std::ceil(dValue - 0.5);
}

// A typed number's whole part: "3m" is 8736.9 us and sends 8736, while "2.3ms", 2299.9999999999995 in binary,
// still sends 2300.
double dTruncTyped(double dValue)
{
    return std::trunc(std::round(dValue * 1e6) / 1e6);
}

int32_t lLimit(double dValue, const CTextValueSettings& cSettings)
{
    // std::clamp needs its low bound first, so a range given the wrong way round is put in order
    // here.
    const double dLow = std::min(cSettings.lRangeLow, cSettings.lRangeHigh);
    const double dHigh = std::max(cSettings.lRangeLow, cSettings.lRangeHigh);
    return lSaturatingTrunc(std::clamp(dValue, dLow, dHigh));
}

CControlMessage cWithValue(const CControlMessage& cCurrent, int32_t lKind, int32_t lValue)
{
    // Only the binding part of the current message is copied, so the new one goes to the same
    // target with its own kind and value.
    CControlMessage cMessage(static_cast<const CControlBinding&>(cCurrent));
    cMessage.m_lValueKind = lKind;
    if (lKind == VALUE_GAIN)
        cMessage.m_lValue2 = lValue;
    else
        cMessage.m_lValue = lValue;
    return cMessage;
}

// A level in hundredths of a dB taken to whole dB, a half dB rounding down.
double dWholeDb(double dHundredths)
{
    // 250 becomes 200, and -250 becomes -300.
    return dRoundHalfDown(dHundredths / 100.0) * 100.0;
}

// Gives the frequency in Hz, or nothing for an unknown unit. The rest must come from strUnit,
// trimmed and in lower case, since only lower-case units are compared.
std::optional<double> ParseFrequency(const std::string& strRest, double dValue)
{
    if (strRest.empty() || strRest == "hz")
        return dValue;
    if (strRest[0] != 'k')
        return std::nullopt;
    // "1k5" and "1k 5" are 1.5 kHz, as the field writes them with a "k" for the point.
    size_t ulPos = strRest.find_first_not_of(' ', 1);
    const size_t ulDigits = ulPos;
    // Stops at the first character after the decimals. ulPos stays equal to ulDigits when there
    // are none, which the unit check below relies on.
    while (ulPos != std::string::npos && ulPos < strRest.size() &&
           std::isdigit(static_cast<unsigned char>(strRest[ulPos])) != 0)
        ++ulPos;
    double dKHz = dValue;
    if (ulDigits != std::string::npos && ulPos > ulDigits)
    {
        // Put behind "0." as text so that leading zeros count: "1k05" adds 0.05, not 0.5. For a
        // negative number the decimals are subtracted, as they enlarge its size.
        const std::string strDecimals = "0." + strRest.substr(ulDigits, ulPos - ulDigits);
        double dDecimals = 0.0;
        std::from_chars(strDecimals.data(), strDecimals.data() + strDecimals.size(), dDecimals);
        dKHz += dValue < 0.0 ? -dDecimals : dDecimals;
    }
    const std::string strUnits = ulPos == std::string::npos ? std::string() : strUnit(strRest, ulPos);
    if (ulPos == ulDigits)
    {
        // No decimals: "1k", "1khz".
        if (!strUnits.empty() && strUnits != "hz")
            return std::nullopt;
    }
    else if (!strUnits.empty() && strUnits != "hz" && strUnits != "k" && strUnits != "khz")
        return std::nullopt;
    return dKHz * 1000.0;
}

// Gives microseconds, or nothing for an unknown unit. A typed unit wins over the field's own,
// which counts only for a bare number: "10" is 10 ms, 10 m or 10 ft by ulUnits. The sign is
// dropped, so a delay cannot be negative.
std::optional<double> ParseDelay(const std::string& strRest, double dValue, uint32_t ulUnits)
{
    const double dY = std::fabs(dValue);
    if (strRest == "us")
        return dY;
    if (strRest == "ms")
        return dY * 1000.0;
    if (strRest == "mm")
        return dY * 1000.0 / 343.37189;
    if (strRest == "cm")
        return dY * 1000.0 / 34.337189;
    if (strRest == "m")
        return dY * 1000.0 / METRES_PER_MS_TYPED;
    if (strRest == "ft" || strRest == "'")
        return dY * 1000.0 / FEET_PER_MS_TYPED;
    if (!strRest.empty())
        return std::nullopt;
    switch (ulUnits)
    {
    case 0:
        return dY * 1000.0;
    case 1:
        return dY * 1000.0 / METRES_PER_MS_TYPED;
    case 2:
        return dY * 1000.0 / FEET_PER_MS_TYPED;
    default:
        return dY;
    }
}

std::optional<double> ParseTime(const std::string& strRest, double dValue)
{
    const double dY = std::fabs(dValue);
    // A bare number is taken as milliseconds, so "250" gives 250000 us and "2s" gives 2000000.
    if (strRest.empty() || strRest == "ms")
        return dY * 1000.0;
    if (strRest == "us")
        return dY;
    if (strRest == "s")
        return dY * 1000000.0;
    return std::nullopt;
}

// Digits only, blanks around them allowed; no sign, no point.
std::optional<int32_t> ParsePin(const std::string& strText, int32_t lPinDigits)
{
    // Six digits at most also keep std::stoi below within an int. Fewer digits are accepted, and
    // the result is a plain number: "0012" gives 12.
    const size_t ulMaxDigits = lPinDigits == 4 ? 4 : 6;
    const size_t ulStart = strText.find_first_not_of(' ');
    if (ulStart == std::string::npos)
        return std::nullopt;
    const size_t ulEnd = strText.find_last_not_of(' ') + 1;
    const std::string strDigits = strText.substr(ulStart, ulEnd - ulStart);
    if (strDigits.size() > ulMaxDigits ||
        !std::all_of(strDigits.begin(), strDigits.end(),
                     [](char cChar) { return std::isdigit(static_cast<unsigned char>(cChar)) != 0; }))
        return std::nullopt;
    return std::stoi(strDigits);
}

// The frequency step table: 1/30 octave from 20.15 Hz to 19698.31 Hz, exactly 1 kHz at entry 169.
const std::array<uint32_t, 299>& cFrequencySteps()
{
    // Built once, on the first call. The entries are hundredths of a Hz: 169 is 100000 and 170 is
    // 102337.
    static const std::array<uint32_t, 299> s_cSteps = []
    {
        std::array<uint32_t, 299> cSteps{};
        for (size_t i = 0; i < cSteps.size(); ++i)
            cSteps[i] =
                static_cast<uint32_t>(std::lround(100000.0 * std::pow(2.0, (static_cast<double>(i) - 169.0) / 30.0)));
        return cSteps;
    }();
    return s_cSteps;
}

// In hundredths, from 0.25 to 128. NextStep needs the entries in ascending order.
constexpr std::array<uint32_t, 109> Q_STEPS = {
    25,   26,   28,   30,   31,   33,   35,   37,   40,    42,    45,    47,    50,   53,   56,   59,
    63,   67,   71,   75,   79,   84,   89,   94,   100,   106,   112,   119,   126,  130,  140,  150,
    160,  170,  180,  190,  200,  210,  220,  240,  250,   270,   280,   300,   320,  340,  360,  380,
    400,  430,  450,  480,  500,  530,  570,  600,  640,   670,   710,   760,   800,  850,  900,  950,
    1010, 1070, 1130, 1200, 1270, 1350, 1400, 1500, 1600,  1700,  1800,  1900,  2000, 2100, 2300, 2400,
    2500, 2700, 2900, 3000, 3200, 3400, 3600, 3800, 4000,  4300,  4500,  4800,  5100, 5400, 5700, 6000,
    6400, 6800, 7200, 7600, 8100, 8500, 9100, 9600, 10200, 10800, 11400, 12100, 12800};

// The neighbour of a value in a step table: the value lies at the first entry it does not pass.
template <size_t N> std::optional<uint32_t> NextStep(const std::array<uint32_t, N>& cSteps, uint32_t ulValue, bool bUp)
{
    // N stands for a value above the last entry: from there a step up finds nothing and a step
    // down gives the last entry. In Q_STEPS a value of 105 lies at the entry 106, so up gives 112
    // and down gives 100.
    size_t ulPosition = N;
    if (ulValue <= cSteps[0])
        ulPosition = 0;
    else
        for (size_t i = 1; i < N; ++i)
            if (cSteps[i - 1] < ulValue && ulValue <= cSteps[i])
            {
                ulPosition = i;
                break;
            }
    if (bUp)
        return ulPosition + 1 < N ? std::optional<uint32_t>(cSteps[ulPosition + 1]) : std::nullopt;
    return ulPosition > 0 ? std::optional<uint32_t>(cSteps[ulPosition - 1]) : std::nullopt;
}

int64_t llDelayStep(uint32_t ulDelay, bool bUp, bool bFine)
{
    // Up from a decade's start and down to it: 100 steps by 10 up from 100 and down from 1000.
    const uint32_t ulBase = bUp ? ulDelay : (ulDelay == 0 ? 0 : ulDelay - 1);
    int64_t llStep = 1;
    // Each decade reached makes the step ten times larger, from 1 below 100 to 100000 from 1000000
    // on. At 2500 the step is 100, or 10 when fine; below 100 it is 1 either way.
    for (uint32_t ulDecade = 100; ulDecade <= 1000000 && ulBase >= ulDecade; ulDecade *= 10)
        llStep *= 10;
    return bFine && llStep > 1 ? llStep / 10 : llStep;
}

bool bLogarithmic(int32_t lKind)
{
    // The kinds whose place in the range dTextValuePosition takes on a logarithmic scale; the
    // others are placed linearly.
    return lKind == VALUE_FREQUENCY || lKind == VALUE_Q || lKind == VALUE_TIME;
}

// log10 of a range end or a value that may be 0 or negative: the smallest step stands in.
double dSafeLog(double dValue)
{
    return std::log10(std::max(dValue, 1.0));
}
} // namespace

std::string strLower(std::string strText)
{
    // std::tolower is undefined for a negative char, so the bytes of UTF-8 text go through
    // unsigned char first.
    for (char& cChar : strText)
        cChar = static_cast<char>(std::tolower(static_cast<unsigned char>(cChar)));
    return strText;
}

// A kind without a text form gives an empty string. Most kinds read m_lValue; the gain reads
// m_lValue2 and a string its own text.
std::string strFormatTextValue(const CControlMessage& cValue, const CTextValueSettings& cSettings)
{
    const uint32_t ulValue = static_cast<uint32_t>(cValue.m_lValue);
    switch (cValue.m_lValueKind)
    {
    case VALUE_GAIN:
        return strLevel(cValue, cSettings);
    case VALUE_FREQUENCY:
        return strFrequency(ulValue, cSettings.ulStyle);
    case VALUE_Q:
        return strQ(cValue.m_lValue, cSettings);
    case VALUE_MULTIPLE:
        return std::to_string(cValue.m_lValue) + "x";
    case VALUE_STRING:
        return cValue.m_strText.strGetString();
    case VALUE_DELAY:
        return strDelay(ulValue, cSettings.ulDelayUnits);
    case VALUE_TIME:
        return strTime(ulValue);
    case VALUE_INTEGER:
        return std::to_string(cValue.m_lValue);
    case VALUE_IP_ADDRESS:
        // The first number is the highest byte, the order in which ParseTextValue stores an
        // address.
        return std::to_string(ulValue >> 24) + "." + std::to_string((ulValue >> 16) & 0xFF) + "." +
               std::to_string((ulValue >> 8) & 0xFF) + "." + std::to_string(ulValue & 0xFF);
    case VALUE_TWO_DIGIT:
        return strDigits(cValue.m_lValue, 2);
    case VALUE_PIN:
        // A PIN is never shown, only that there is one.
        return std::string(cSettings.lPinDigits == 4 ? 4 : 6, '*');
    default:
        return std::string();
    }
}

// Strings, addresses and PINs are handled first, as they are not a number with a unit. For the
// others dSent stays empty when the unit or the kind does not fit, and nothing is returned;
// otherwise the value is limited to the range at the end.
std::optional<CControlMessage> ParseTextValue(const CControlMessage& cCurrent, const std::string& strText,
                                              const CTextValueSettings& cSettings)
{
    const int32_t lKind = cCurrent.m_lValueKind;
    if (lKind == VALUE_STRING)
    {
        CControlMessage cMessage;
        cMessage.vSetText(cCurrent, CXPString(strText));
        return cMessage;
    }
    if (lKind == VALUE_IP_ADDRESS)
    {
        boost::system::error_code cError;
        // The overload with an error code reports a bad address without throwing. The 32 bits are
        // stored as signed and cast back when shown.
        const boost::asio::ip::address_v4 cAddress = boost::asio::ip::make_address_v4(strText, cError);
        if (cError)
        {
            std::cout << "Bad IP Address : " << cError.message() << "\n";
            return std::nullopt;
        }
        return cWithValue(cCurrent, lKind, static_cast<int32_t>(cAddress.to_uint()));
    }
    if (lKind == VALUE_PIN)
    {
        const std::optional<int32_t> lPin = ParsePin(strText, cSettings.lPinDigits);
        if (!lPin)
            return std::nullopt;
        // Sent as a plain integer, not as a PIN, and not limited to the field's range.
        return cWithValue(cCurrent, VALUE_INTEGER, *lPin);
    }

    const std::optional<CLeadingNumber> cNumber = ReadLeadingNumber(strText);
    if (!cNumber)
        return std::nullopt;
    const double dX = cNumber->dValue;
    const std::string strRest = strUnit(strText, cNumber->ulEnd);
    std::optional<double> dSent;
    switch (lKind)
    {
    case VALUE_GAIN:
        if (!strRest.empty() && strRest != "db")
            return std::nullopt;
        // "12.34" gives 1234. With whole dB, "12.5" gives 1200 and "-12.5" gives -1300.
        dSent = (cSettings.ulStyle & TEXT_STYLE_WHOLE_DB) != 0 ? dWholeDb(dX * 100.0) : dTruncTyped(dX * 100.0);
        break;
    case VALUE_FREQUENCY:
        if (const std::optional<double> dHz = ParseFrequency(strRest, dX))
            dSent = dRoundHalfDown(*dHz * 100.0);
        break;
    case VALUE_Q:
        if (!strRest.empty())
            return std::nullopt;
        if (cSettings.bPhaseDegrees)
        {
            // Taken as unsigned, a negative phase is above 179.
            double dDegrees = dRoundHalfDown(dX);
            if (dDegrees < 0.0 || dDegrees > 179.0)
                dDegrees = 179.0;
            // Returns here, so the field's range does not apply to a phase; a typed 0 is sent as
            // 1.
            return cWithValue(cCurrent, lKind, dDegrees == 0.0 ? 1 : static_cast<int32_t>(dDegrees));
        }
        if (cSettings.bQAsBandwidth)
        {
            // No bandwidth of 0 octaves or less has a Q.
            if (dX <= 0.0)
                return std::nullopt;
            const double dPower = std::pow(2.0, dX);
            // Q from the bandwidth in octaves: one octave gives the root of 2 over 1, sent as 141.
            // Above 0 octaves the power is greater than 1, which keeps the divisor from being 0.
            dSent = std::round(std::sqrt(dPower) / (dPower - 1.0) * 100.0);
        }
        else
            dSent = std::round(dX * 100.0);
        break;
    case VALUE_MULTIPLE:
    case VALUE_INTEGER:
    case VALUE_TWO_DIGIT:
        // The "x" is accepted because the field itself writes a multiple that way, as "4x".
        if (!strRest.empty() && !(lKind == VALUE_MULTIPLE && strRest == "x"))
            return std::nullopt;
        dSent = dTruncTyped(dX);
        break;
    case VALUE_DELAY:
        if (const std::optional<double> dUs = ParseDelay(strRest, dX, cSettings.ulDelayUnits))
            dSent = dTruncTyped(*dUs);
        break;
    case VALUE_TIME:
        if (const std::optional<double> dUs = ParseTime(strRest, dX))
            dSent = dTruncTyped(*dUs);
        break;
    default:
        break;
    }
    if (!dSent)
        return std::nullopt;
    return cWithValue(cCurrent, lKind, lLimit(*dSent, cSettings));
}

// Gives nothing at the end of a step table and for kinds without steps. bFine affects the delay
// only.
std::optional<CControlMessage> StepTextValue(const CControlMessage& cCurrent, bool bUp, bool bFine,
                                             const CTextValueSettings& cSettings)
{
    const int32_t lKind = cCurrent.m_lValueKind;
    const uint32_t ulValue = static_cast<uint32_t>(cCurrent.m_lValue);
    switch (lKind)
    {
    case VALUE_GAIN:
    {
        // A step is 0.1 dB. Added as a double, it cannot overflow at the ends of int32_t before
        // lLimit holds it in the range.
        const double dLevel = static_cast<double>(cCurrent.m_lValue2) + (bUp ? 10.0 : -10.0);
        return cWithValue(cCurrent, lKind, lLimit(dLevel, cSettings));
    }
    case VALUE_FREQUENCY:
        if (const std::optional<uint32_t> ulNext = NextStep(cFrequencySteps(), ulValue, bUp))
            return cWithValue(cCurrent, lKind, static_cast<int32_t>(*ulNext));
        return std::nullopt;
    case VALUE_Q:
        if (cSettings.bPhaseDegrees)
        {
            if (!bUp && cCurrent.m_lValue == 0)
                return std::nullopt;
            return cWithValue(cCurrent, lKind, lSaturatingTrunc(cCurrent.m_lValue + (bUp ? 1.0 : -1.0)));
        }
        if (const std::optional<uint32_t> ulNext = NextStep(Q_STEPS, ulValue, bUp))
            return cWithValue(cCurrent, lKind, static_cast<int32_t>(*ulNext));
        return std::nullopt;
    case VALUE_DELAY:
    {
        const int64_t llStep = llDelayStep(ulValue, bUp, bFine);
        const int64_t llNext = static_cast<int64_t>(ulValue) + (bUp ? llStep : -llStep);
        // The lower end is 0 whatever lRangeLow is. The inner maximum keeps the upper bound from
        // falling below it, which std::clamp does not allow.
        return cWithValue(cCurrent, lKind,
                          static_cast<int32_t>(std::clamp<int64_t>(llNext, 0, std::max(0, cSettings.lRangeHigh))));
    }
    default:
        return std::nullopt;
    }
}

double dTextValuePosition(const CControlMessage& cCurrent, const CTextValueSettings& cSettings)
{
    const int32_t lKind = cCurrent.m_lValueKind;
    const double dValue = lKind == VALUE_GAIN ? cCurrent.m_lValue2 : cCurrent.m_lValue;
    double dPosition = 0.0;
    if (bLogarithmic(lKind))
    {
        // On a range from 2000 to 2000000, three decades, a value of 200000 lies two decades up,
        // at 0.667. A range without a span gives 0 and not a division by 0.
        const double dLow = dSafeLog(cSettings.lRangeLow);
        const double dSpan = dSafeLog(cSettings.lRangeHigh) - dLow;
        dPosition = dSpan != 0.0 ? (dSafeLog(dValue) - dLow) / dSpan : 0.0;
    }
    else
    {
        const double dSpan = static_cast<double>(cSettings.lRangeHigh) - cSettings.lRangeLow;
        dPosition = dSpan != 0.0 ? (dValue - cSettings.lRangeLow) / dSpan : 0.0;
    }
    return std::clamp(dPosition, 0.0, 1.0);
}

// A fraction of 0 stands for the low end of the range and 1 for the high end. The result is not
// limited again, so it stays in the range only for fractions between these.
std::optional<CControlMessage> DragTextValue(const CControlMessage& cCurrent, double dFraction,
                                             const CTextValueSettings& cSettings)
{
    const int32_t lKind = cCurrent.m_lValueKind;
    const double dLow = cSettings.lRangeLow;
    const double dSpan = static_cast<double>(cSettings.lRangeHigh) - dLow;
    const auto dLogValue = [&]
    {
        const double dLogLow = dSafeLog(dLow);
        // Equal movements multiply the value by equal factors: halfway from 2000 to 2000000 is
        // 63245, not 1001000.
        return std::trunc(std::pow(10.0, dFraction * (dSafeLog(cSettings.lRangeHigh) - dLogLow) + dLogLow));
    };
    switch (lKind)
    {
    case VALUE_GAIN:
    {
        // The fraction is cut before the low end is added: halfway from -6000 to 1000 is -2500,
        // which whole dB then takes to -3000 + 0, that is the next lower half rounded down.
        double dLevel = dLow + std::trunc(dFraction * dSpan);
        if ((cSettings.ulStyle & TEXT_STYLE_WHOLE_DB) != 0)
            dLevel = dWholeDb(dLevel);
        return cWithValue(cCurrent, lKind, lSaturatingTrunc(dLevel));
    }
    case VALUE_FREQUENCY:
    case VALUE_TIME:
        return cWithValue(cCurrent, lKind, lSaturatingTrunc(dLogValue()));
    case VALUE_Q:
        // A phase runs linearly from 0 to 179 degrees whatever the field's range; a Q is dragged
        // on the logarithmic scale.
        return cWithValue(cCurrent, lKind,
                          lSaturatingTrunc(cSettings.bPhaseDegrees ? std::trunc(dFraction * 179.0) : dLogValue()));
    case VALUE_MULTIPLE:
        // Rounded to the nearest, a half down, where the delay and integer below are cut: halfway
        // from 1 to 8 is 1 + 3 = 4.
        return cWithValue(cCurrent, lKind, lSaturatingTrunc(dLow + dRoundHalfDown(dFraction * dSpan)));
    case VALUE_DELAY:
    case VALUE_INTEGER:
        return cWithValue(cCurrent, lKind, lSaturatingTrunc(dLow + std::trunc(dFraction * dSpan)));
    default:
        return std::nullopt;
    }
}

// The characters that belong to a kind of value, with unit letters in both cases, since strUnit
// lowers them before they are compared. Kinds not listed give an empty string.
std::string strTextValueCharacters(int32_t lValueKind)
{
    switch (lValueKind)
    {
    case VALUE_GAIN:
        return " +-DBdb.0123456789";
    case VALUE_FREQUENCY:
        return " KHZkhz.0123456789";
    case VALUE_Q:
    case VALUE_INTEGER:
        return " .0123456789";
    case VALUE_DELAY:
        return " 'UMSFTumsft.0123456789";
    case VALUE_TIME:
        return " 'MUSmus.0123456789";
    default:
        return std::string();
    }
}
