#pragma once

#include <cstddef>
#include <string>

// Replaces the file at the path with the bytes, never leaving it half-written: the bytes go to a new unique
// file beside it, which is flushed to disk and then renamed over the target. A target that is a symbolic link
// has the file it points to replaced. An existing target keeps its permissions; a new one gets uiNewFileMode
// less the process's umask. False when any step fails; the target is then untouched and no temporary file is left
// behind. A new file that a killed process left beside the target is removed by the next successful write.
bool bWriteFileAtomically(const std::wstring& strPath, const void* pchData, size_t ulLength,
                          unsigned int uiNewFileMode = 0666);

// Removes now what killed writes of the path left beside it, for a file read at start that may not be written
// again for a long time.
void vRemoveLeftoversOfKilledWrites(const std::wstring& strPath);
