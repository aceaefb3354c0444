#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a processor's routing mode means for its local matrix and its channel names. Modes: 0 mix matrix, 1 free
// routing, 2 one input to every output, 3 two four-way crossovers, 4 four two-way crossovers, 5 two three-way
// crossovers and two auxiliary outputs, 6 two three-way crossovers, 7 two two-way crossovers and two auxiliary
// outputs.

// Whether input i (from 0) feeds output o (from 0) in one of the fixed modes 2 to 7; never in another mode.
bool bRoutingModeFeeds(uint32_t ulMode, uint32_t ulInput, uint32_t ulOutput);

// The names a mode gives the inputs and then the outputs: the plain "Input A" / "Input 1" and "Output A" /
// "Output 1" for modes 0 and 1, the crossover roles for the others, "Unused" for channels a mode leaves idle.
// Nothing for a mode above 7.
std::optional<std::vector<std::string>> oGetRoutingModeChannelNames(uint32_t ulMode, uint32_t ulInputs,
                                                                    uint32_t ulOutputs, bool bLetteredInputs,
                                                                    bool bLetteredOutputs);
