/*
 * Builds undo steps around a device, one control message or nothing, and releases what a step
 * holds.
 */
#include "core/CUndoRedoObject.h"

#include "devices/CDevice.h"

CUndoRedoObject::CUndoRedoObject(uint64_t ulType, CDevice* pcDevice) : m_pcDevice(pcDevice), m_ulType(ulType) {}

CUndoRedoObject::CUndoRedoObject(uint64_t ulType, const CControlMessage& cItem) : m_cItems{cItem}, m_ulType(ulType) {}

CUndoRedoObject::CUndoRedoObject(uint64_t ulType) : m_ulType(ulType) {}

void CUndoRedoObject::vRelease()
{
    if (m_ulType == TYPE_DEVICE_REMOVED)
        delete m_pcDevice;
    // Nulling the pointer keeps a second call from deleting the device again.
    m_pcDevice = nullptr;
    m_cItems.clear();
}
