/*
 * Answers, for a numbered routing mode, which input feeds which output and what the channels are
 * called. The two public functions keep no state and share only the mode numbers, so a change to a
 * mode's layout has to be made in both. Names are built in layers: plain names for all channels
 * first, then "Unused" for surplus inputs, then the mode's own roles on top.
 */
#include "devices/RoutingModes.h"

#include <initializer_list>

namespace
{
constexpr uint32_t LAST_MODE = 7;
// The inputs the crossover modes name; the further ones are unused.
constexpr uint32_t NAMED_INPUTS = 4;

// Index 0 gives "A" or "1"; letters run out after index 25.
std::string strPlainName(const char* pchStem, uint32_t ulIndex, bool bLettered)
{
    return std::string(pchStem) +
           (bLettered ? std::string(1, static_cast<char>('A' + ulIndex)) : std::to_string(ulIndex + 1));
}
} // namespace

bool bRoutingModeFeeds(uint32_t ulMode, uint32_t ulInput, uint32_t ulOutput)
{
    // The auxiliary outputs take every further input of their own parity.
    const bool bAux = ulInput >= 2 && ulInput % 2 == ulOutput % 2;
    switch (ulMode)
    {
    case 2:
        return ulInput == 0;
    case 3:
        return ulInput == (ulOutput < 4 ? 0u : 1u);
    case 4:
        // Outputs go in pairs: 0 and 1 take input 0, 6 and 7 take input 3.
        return ulInput == ulOutput / 2;
    case 5:
        // Outputs from 6 on are auxiliary: input 2 feeds output 6 and input 3 feeds output 7, by
        // parity.
        return ulOutput < 3 ? ulInput == 0 : ulOutput < 6 ? ulInput == 1 : bAux;
    case 6:
        return ulInput == (ulOutput < 3 ? 0u : 1u);
    case 7:
        return ulOutput < 2 ? ulInput == 0 : ulOutput < 4 ? ulInput == 1 : bAux;
    default:
        return false;
    }
}

std::optional<std::vector<std::string>> oGetRoutingModeChannelNames(uint32_t ulMode, uint32_t ulInputs,
                                                                    uint32_t ulOutputs, bool bLetteredInputs,
                                                                    bool bLetteredOutputs)
{
    // Checked before any name is made, so a caller can tell an unknown mode from a list of names.
    if (ulMode > LAST_MODE)
        return std::nullopt;
    std::vector<std::string> cNames;
    for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
        cNames.push_back(strPlainName("Input ", ulInput, bLetteredInputs));
    for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
        cNames.push_back(strPlainName("Output ", ulOutput, bLetteredOutputs));
    // Names from the first channel on, no further than the kind's last channel.
    const auto fnSet = [&cNames](uint32_t ulFirst, uint32_t ulEnd, std::initializer_list<const char*> cTexts)
    {
        // Surplus texts are dropped at the end of the range. With two inputs, the third and fourth
        // input texts would otherwise overwrite the first output names.
        for (const char* pchText : cTexts)
            if (ulFirst < ulEnd)
                cNames[ulFirst++] = pchText;
    };
    // Mode 2 uses input 0 alone, so marking starts at 1; the other modes start after the four
    // inputs they may name.
    if (ulMode >= 2)
        for (uint32_t ulInput = ulMode == 2 ? 1 : NAMED_INPUTS; ulInput < ulInputs; ++ulInput)
            cNames[ulInput] = "Unused";
    // Outputs follow the inputs in the list: with 4 inputs and 8 outputs they fill entries 4 to
    // 11.
    const uint32_t ulOut = ulInputs;
    const auto ulEnd = static_cast<uint32_t>(cNames.size());
    switch (ulMode)
    {
    case 3:
        fnSet(0, ulInputs, {"In Left", "In Right", "Unused", "Unused"});
        fnSet(ulOut, ulEnd,
              {"Left LF", "Left LMF", "Left HMF", "Left HF", "Right LF", "Right LMF", "Right HMF", "Right HF"});
        break;
    // The inputs keep their plain names; letters A to D in the output names stand for inputs 0 to
    // 3.
    case 4:
        fnSet(ulOut, ulEnd, {"A LF", "A HF", "B LF", "B HF", "C LF", "C HF", "D LF", "D HF"});
        break;
    case 5:
        fnSet(0, ulInputs, {"In Left", "In Right", "Aux In 1", "Aux In 2"});
        fnSet(ulOut, ulEnd,
              {"Left LF", "Left MF", "Left HF", "Right LF", "Right MF", "Right HF", "Aux Out 1", "Aux Out 2"});
        break;
    case 6:
        fnSet(0, ulInputs, {"In Left", "In Right", "Unused", "Unused"});
        fnSet(ulOut, ulEnd, {"Left LF", "Left MF", "Left HF", "Right LF", "Right MF", "Right HF", "Unused", "Unused"});
        break;
    case 7:
        fnSet(0, ulInputs, {"In Left", "In Right", "Aux In 1", "Aux In 2"});
        fnSet(ulOut, ulEnd,
              {"Left LF", "Left HF", "Right LF", "Right HF", "Aux Out 1", "Aux Out 2", "Unused", "Unused"});
        break;
    // Modes 0 to 2 have no roles to add, so their outputs keep the plain names.
    default:
        break;
    }
    return cNames;
}
