/*
 * Reserves a unique name by having mkstemp create the file; CTempFile unlinks it when destroyed.
 */
#include "platform/TempFiles.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

std::string strCreateUniqueTempFile(const std::string& strStem)
{
    const char* pchDir = std::getenv("TMPDIR");
    std::string strTemplate = (pchDir != nullptr && *pchDir != '\0') ? pchDir : "/tmp";
    strTemplate += "/" + strStem + "-XXXXXX";
    // mkstemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> cName(strTemplate.begin(), strTemplate.end());
    cName.push_back('\0');
    const int iFd = mkstemp(cName.data());
    if (iFd < 0)
        return {};
    close(iFd);
    return std::string(cName.data());
}

CTempFile::CTempFile(const std::string& strStem) : m_strPath(strCreateUniqueTempFile(strStem))
{
}

CTempFile::~CTempFile()
{
    if (!m_strPath.empty())
        unlink(m_strPath.c_str());
}
