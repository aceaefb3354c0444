/*
 * Reads filter coefficients from text into fixed-point words. The file reader only loads the bytes
 * and hands them to the parser, which takes one field at a time off the front of the text through
 * the number scanner. Values gather in a local list, and the caller's array is written after the
 * checks have passed. Text left over when the loop stops is what marks a failure to read it all.
 */
#include "devices/FIRCoefficientsFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// One 24-fraction-bit word holds values in [-128, 128).
constexpr double FIXED_ONE = 16777216.0;

bool bIsSeparator(char ch)
{
    return ch == ',' || ch == '\n';
}

// The longest decimal number at the front of the text (optional sign, digits, point, exponent), white space
// before it skipped. Answers the characters taken, 0 when there is no number.
size_t ulScanNumber(std::string_view strText, double& dValue)
{
    // For "  -1.5e3x" this answers 8, the two blanks included, and the value -1500. ".5" and "5."
    // count as numbers, a lone sign or point does not.
    size_t ulPos = 0;
    while (ulPos < strText.size() && (strText[ulPos] == ' ' || strText[ulPos] == '\t'))
        ++ulPos;
    const size_t ulStart = ulPos;
    if (ulPos < strText.size() && (strText[ulPos] == '+' || strText[ulPos] == '-'))
        ++ulPos;
    size_t ulDigits = 0;
    while (ulPos < strText.size() && std::isdigit(static_cast<unsigned char>(strText[ulPos])))
        ++ulPos, ++ulDigits;
    if (ulPos < strText.size() && strText[ulPos] == '.')
        for (++ulPos; ulPos < strText.size() && std::isdigit(static_cast<unsigned char>(strText[ulPos])); ++ulPos)
            ++ulDigits;
    if (ulDigits == 0)
        return 0;
    if (ulPos < strText.size() && (strText[ulPos] == 'e' || strText[ulPos] == 'E'))
    {
        // The exponent is scanned on a separate position, so in "1e," the "e" is left for the
        // caller and the number is 1.
        size_t ulExp = ulPos + 1;
        if (ulExp < strText.size() && (strText[ulExp] == '+' || strText[ulExp] == '-'))
            ++ulExp;
        if (ulExp < strText.size() && std::isdigit(static_cast<unsigned char>(strText[ulExp])))
        {
            while (ulExp < strText.size() && std::isdigit(static_cast<unsigned char>(strText[ulExp])))
                ++ulExp;
            ulPos = ulExp;
        }
    }
    // The copy ends the text where the scan stopped, so strtod cannot read on into forms the scan
    // does not take, such as hexadecimal.
    dValue = std::strtod(std::string(strText.substr(ulStart, ulPos - ulStart)).c_str(), nullptr);
    return ulPos;
}
}  // namespace

bool bParseFIRCoefficients(std::string_view strText, uint32_t ulMaxValues, FIRCoefficients& cCoefficients,
                           std::string& strError)
{
    // Keeps the final copy within the array, whatever limit the caller gives.
    ulMaxValues = std::min(ulMaxValues, FIR_MAX_TAPS);
    std::vector<int32_t> cValues;
    double dSum = 0.0;
    bool bInRange = true;
    while (!strText.empty() && cValues.size() < ulMaxValues)
    {
        double dValue = 0.0;
        size_t ulTaken = 0;
        // An empty field counts as a 0 and uses up a place: "1,,2" gives three values.
        if (!bIsSeparator(strText.front()))
        {
            ulTaken = ulScanNumber(strText, dValue);
            if (ulTaken == 0)
                break;  // neither a number nor a separator
        }
        // A value outside the word's range never reaches the conversion.
        const double dScaled = std::trunc(dValue * FIXED_ONE);
        // 0.5 becomes 8388608; -128 just fits and 128 does not. Written as a negated test, it
        // would also refuse a NaN.
        if (!(dScaled >= -2147483648.0 && dScaled <= 2147483647.0))
            bInRange = false;
        else
            cValues.push_back(static_cast<int32_t>(dScaled));
        dSum += dValue;
        strText.remove_prefix(ulTaken);
        if (strText.empty())
            break;
        if (bIsSeparator(strText.front()))
            strText.remove_prefix(1);
        else if (strText.size() >= 2 && bIsSeparator(strText[1]))
            strText.remove_prefix(2);
        else
            break;
    }
    // Covers surplus values as well as text that could not be parsed, such as "1;2", and takes
    // precedence over the gain message.
    if (!strText.empty())
    {
        strError = FIR_TOO_MANY_TEXT;
        return false;
    }
    // The sum is signed: "3,2" makes 5 and fails, "3,2,-1" makes 4 and passes.
    if (!bInRange || !(dSum <= 4.0))
    {
        strError = FIR_GAIN_TOO_HIGH_TEXT;
        return false;
    }
    cCoefficients.fill(0);
    std::copy(cValues.begin(), cValues.end(), cCoefficients.begin());
    return true;
}

bool bReadFIRCoefficientsFile(const std::string& strPath, uint32_t ulMaxValues, FIRCoefficients& cCoefficients,
                              std::string& strError)
{
    // Binary mode leaves carriage returns in the text on each platform; the parser deals with
    // them.
    std::ifstream cFile(strPath, std::ios::binary);
    std::string strText;
    if (cFile)
        strText.assign(std::istreambuf_iterator<char>(cFile), std::istreambuf_iterator<char>());
    return bParseFIRCoefficients(strText, ulMaxValues, cCoefficients, strError);
}
