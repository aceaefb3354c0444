// Text typed into a value field, read as every value kind. A value that is taken lies within the field's range
// (a PIN within its digits) and keeps the field's binding.
#include "controls/TextControlValues.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Runs one typed text through ParseTextValue for eleven value kinds, each with two sets of field
// settings, and aborts when an accepted value breaks the binding, PIN or range rule. A refused
// text is skipped, since refusing is a valid answer. What is accepted also goes through
// strFormatTextValue, so the formatter meets the same values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    const std::string strTyped(reinterpret_cast<const char*>(pchData), ulSize);
    const CControlBinding cBinding(7, 1, 3, 4, 2, 0);
    for (const int32_t lKind : {VALUE_GAIN, VALUE_FREQUENCY, VALUE_Q, VALUE_MULTIPLE, VALUE_STRING, VALUE_DELAY,
                                VALUE_TIME, VALUE_INTEGER, VALUE_IP_ADDRESS, VALUE_TWO_DIGIT, VALUE_PIN})
        for (const bool bAlternative : {false, true})
        {
            CTextValueSettings cSettings;
            cSettings.lRangeLow = lKind == VALUE_GAIN ? -10000 : 0;
            cSettings.lRangeHigh = 2000000;
            cSettings.bQAsBandwidth = bAlternative;
            cSettings.bPhaseDegrees = bAlternative && lKind == VALUE_Q;
            cSettings.ulDelayUnits = bAlternative ? 2 : 0;
            cSettings.lPinDigits = bAlternative ? 4 : 6;
            cSettings.ulStyle = bAlternative ? TEXT_STYLE_WHOLE_DB : 0;
            CControlMessage cCurrent(cBinding);
            cCurrent.m_lValueKind = lKind;
            const std::optional<CControlMessage> cSent = ParseTextValue(cCurrent, strTyped, cSettings);
            if (!cSent)
                continue;
            if (!cSent->bEquals(cBinding))
                std::abort();
            // A gain travels in m_lValue2; the other kinds are checked through m_lValue.
            const int32_t lValue = lKind == VALUE_GAIN ? cSent->m_lValue2 : cSent->m_lValue;
            if (lKind == VALUE_PIN && (lValue < 0 || lValue > (bAlternative ? 9999 : 999999)))
                std::abort();
            // Strings and addresses have no range, a PIN was checked by its digits above, and the
            // Q field in phase degrees is not held to these limits.
            const bool bRanged = lKind != VALUE_STRING && lKind != VALUE_IP_ADDRESS && lKind != VALUE_PIN &&
                                 !(lKind == VALUE_Q && cSettings.bPhaseDegrees);
            if (bRanged && (lValue < cSettings.lRangeLow || lValue > cSettings.lRangeHigh))
                std::abort();
            strFormatTextValue(*cSent, cSettings);
        }
    return 0;
}
