#pragma once

#include "core/CControlMessage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// The answers the families give the controls' value queries, where they answer alike.

// The query's binding words with the kind and the value, which travels in value 2 for gains and in value 1 for
// every other kind.
CControlMessage cAnswerValue(const CControlBinding& cQuery, int32_t lKind, int32_t lValue);
// A text answer: the binding's words, kind 6 and the text.
CControlMessage cAnswerText(const CControlBinding& cQuery, const CXPString& strText);
// A NUL-terminated text within its fixed field.
CXPString strFromField(const char* pchField, size_t ulFieldBytes);

// The preset list. Rows below the count of stored flags answer the preset's name, or "--" where none is stored;
// with a non-zero sub-index, whether one is stored. The selection row answers the selected preset; any other query
// answers the flag 0.
CControlMessage cAnswerPresetList(const CControlBinding& cQuery, std::span<const uint8_t> cStored,
                                  uint32_t ulSelectionRow, uint32_t ulSelected,
                                  const std::function<CXPString(uint32_t)>& fnName);
// Whether a recall option is on in a preset's flags word: an option below ulSetBit while its bit is clear, option
// ulSetBit while its bit is set, any other never.
bool bIsRecallOptionOn(uint32_t ulFlags, uint32_t ulOption, uint32_t ulSetBit);
// A current preset's name, led by "*" while the settings were changed since it was recalled or stored.
CXPString strMarkModified(const CXPString& strName, bool bModified);
// The names of the first ulChannels channels that fnLinked picks, in channel order, joined by " \ ".
CXPString strJoinLinkedNames(uint32_t ulChannels, const std::function<bool(uint32_t)>& fnLinked,
                             const std::function<CXPString(uint32_t)>& fnName);
