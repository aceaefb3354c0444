#pragma once

#include "core/CControlMessage.h"

#include <cstdint>
#include <optional>
#include <string>

// The style bits of a text field that decide how it writes and reads its value.
constexpr uint32_t TEXT_STYLE_LEVEL_MASK = 0xF00;
// A level as "%.1f", "%.2d" and "%.1d" of whole dB.
constexpr uint32_t TEXT_STYLE_LEVEL_DECIMAL = 0x100;
constexpr uint32_t TEXT_STYLE_LEVEL_TWO_DIGITS = 0x200;
constexpr uint32_t TEXT_STYLE_LEVEL_ONE_DIGIT = 0x400;
// " dB", "Hz" and "kHz" after the number.
constexpr uint32_t TEXT_STYLE_UNITS = 0x1000;
// Typed and dragged levels go to whole dB.
constexpr uint32_t TEXT_STYLE_WHOLE_DB = 0x1000000;
// "1k50" for 1.50 kHz.
constexpr uint32_t TEXT_STYLE_K_FOR_POINT = 0x2000000;
// The level offset is added to a "%.1f" level.
constexpr uint32_t TEXT_STYLE_ADD_OFFSET = 0x4000000;
// A level as its percentage of the range, when no level format is chosen.
constexpr uint32_t TEXT_STYLE_PERCENT = 0x8000000;

// How a text field writes and reads its value: everything but the value itself, which the field reads from
// the core each time.
struct CTextValueSettings
{
    // The field's style word (CTextControl::STYLE_*).
    uint32_t ulStyle = 0;
    int32_t lRangeLow = 0;
    int32_t lRangeHigh = 0;
    // Hundredths of a dB added to a shown level with CTextControl::STYLE_ADD_OFFSET.
    int32_t lLevelOffset = 0;
    // The preferences: Q shown as a bandwidth in octaves; delays in milliseconds (0), metres (1) or feet (2).
    bool bQAsBandwidth = false;
    uint32_t ulDelayUnits = 0;
    // The block's filter is a phase filter: its "Q" is a phase in degrees.
    bool bPhaseDegrees = false;
    // A gain field whose block is muted and not a plain level reads "Mute".
    bool bMutedText = false;
    // Digits a PIN entry may have: 4 or 6; anything else takes 6.
    int32_t lPinDigits = 0;
};

// The text of a value by its kind; empty for kinds that show none. Written the same in every locale.
std::string strFormatTextValue(const CControlMessage& cValue, const CTextValueSettings& cSettings);

// What a typed text sends: the current value's binding words with the new value, or nothing when the text
// holds no value of the kind (empty, letters, trailing rubbish, a decimal comma, a PIN with too many digits).
// Values beyond the range are limited to it. Numbers are read the same in every locale; levels, counts, delays
// and times keep their whole steps (a typed 2.7 counts 2), frequencies and Qs go to the nearest step.
std::optional<CControlMessage> ParseTextValue(const CControlMessage& cCurrent, const std::string& strText,
                                              const CTextValueSettings& cSettings);

// One arrow-key or wheel step from the current value; nothing at the end of a step table or for a kind that
// does not step.
std::optional<CControlMessage> StepTextValue(const CControlMessage& cCurrent, bool bUp, bool bFine,
                                             const CTextValueSettings& cSettings);

// The value a vertical drag sets at fraction dFraction (0 bottom, 1 top) of the range, for the kinds that
// drag; nothing for the others.
std::optional<CControlMessage> DragTextValue(const CControlMessage& cCurrent, double dFraction,
                                             const CTextValueSettings& cSettings);
// Where the current value lies in the range, 0 to 1: on a logarithmic scale for frequencies, Qs and times.
double dTextValuePosition(const CControlMessage& cCurrent, const CTextValueSettings& cSettings);

// The characters an editor of that kind keeps while the user types; empty takes every character.
std::string strTextValueCharacters(int32_t lValueKind);

// The text in lower case, byte by byte.
std::string strLower(std::string strText);
