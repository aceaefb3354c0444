#pragma once

#include "core/CControlMessage.h"

#include <cstdint>
#include <vector>

class CDevice;

// One undoable step. A step that removed a device owns that device until it is applied or released.
class CUndoRedoObject
{
public:
    static constexpr uint64_t TYPE_DEVICE_REMOVED = 0;
    static constexpr uint64_t TYPE_DEVICE_ADDED = 1;
    static constexpr uint64_t TYPE_PARAMETERS = 2;

    CUndoRedoObject(uint64_t ulType, CDevice* pcDevice);
    CUndoRedoObject(uint64_t ulType, const CControlMessage& cItem);
    explicit CUndoRedoObject(uint64_t ulType);
    // Destroys the items only; a held device outlives the step unless vRelease ran.
    virtual ~CUndoRedoObject() = default;
    CUndoRedoObject(const CUndoRedoObject&) = delete;
    CUndoRedoObject& operator=(const CUndoRedoObject&) = delete;

    // Destroys the device of a removal step, forgets the device and empties the items.
    void vRelease();

    CDevice* m_pcDevice = nullptr;
    // The values before the change, for a step of parameter values.
    std::vector<CControlMessage> m_cItems;
    uint64_t m_ulType;
};
