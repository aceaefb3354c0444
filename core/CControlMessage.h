#pragma once

#include "core/CControlBinding.h"
#include "core/CXPString.h"

// Value kinds: which value word or the text carries a control message's value.
constexpr int32_t VALUE_GAIN = 1;
constexpr int32_t VALUE_FREQUENCY = 2;
constexpr int32_t VALUE_Q = 3;
constexpr int32_t VALUE_FLAG = 4;
constexpr int32_t VALUE_MULTIPLE = 5;
constexpr int32_t VALUE_STRING = 6;
constexpr int32_t VALUE_DELAY = 7;
constexpr int32_t VALUE_TIME = 8;
constexpr int32_t VALUE_INTEGER = 9;
constexpr int32_t VALUE_IP_ADDRESS = 11;
constexpr int32_t VALUE_TWO_DIGIT = 12;
constexpr int32_t VALUE_PIN = 13;

// One edit, value query or answer: the binding's six words, the value kind, two value words and a text.
// Levels in 1/100 dB travel in the second value word, every other number in the first, names in the text.
class CControlMessage : public CControlBinding
{
public:
    CControlMessage() = default;
    explicit CControlMessage(const CControlBinding& cBinding) : CControlBinding(cBinding) {}

    // Makes this a text answer to the binding: its six words, value kind 6, both values 0 and the text.
    void vSetText(const CControlBinding& cBinding, const CXPString& strText);

    int32_t m_lValueKind = 0;
    int32_t m_lValue = 0;
    int32_t m_lValue2 = 0;
    CXPString m_strText;
};
