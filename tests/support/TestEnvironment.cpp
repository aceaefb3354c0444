/*
 * Gives the test process a private folder tree and points its environment there.
 * vPrepareTestEnvironment fills the shared g_strRoot, which the other functions rely on, so it has
 * to run before them.
 */
#include "support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace
{
std::string g_strRoot;

std::string strMakeUniqueFolder(const std::string& strParent, const std::string& strStem)
{
    std::string strTemplate = strParent + "/" + strStem + "-XXXXXX";
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer that ends
    // in a null.
    std::vector<char> cName(strTemplate.begin(), strTemplate.end());
    cName.push_back('\0');
    if (mkdtemp(cName.data()) == nullptr)
        throw std::runtime_error("cannot create test folder under " + strParent);
    return cName.data();
}

void vRemoveRoot()
{
    // The error code keeps a failed removal from throwing during exit.
    std::error_code cError;
    if (!g_strRoot.empty())
        std::filesystem::remove_all(g_strRoot, cError);
}
}

void vPrepareTestEnvironment()
{
    // Read before the loop below replaces TMPDIR; unset or empty falls back to /tmp.
    const char* pchTmp = std::getenv("TMPDIR");
    g_strRoot = strMakeUniqueFolder((pchTmp != nullptr && *pchTmp != '\0') ? pchTmp : "/tmp", "qov-test");
    std::atexit(vRemoveRoot);
    for (const char* pchName : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "TMPDIR"})
    {
        const std::string strFolder = g_strRoot + "/" + pchName;
        std::filesystem::create_directories(strFolder);
        setenv(pchName, strFolder.c_str(), 1);
    }
    const std::string strRuntime = g_strRoot + "/XDG_RUNTIME_DIR";
    std::filesystem::create_directories(strRuntime);
    // A runtime folder must be open to its owner alone.
    std::filesystem::permissions(strRuntime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", strRuntime.c_str(), 1);
    // The last 0 keeps a platform that is already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

const std::string& strTestRootFolder()
{
    return g_strRoot;
}

std::string strMakeTestFolder(const std::string& strStem)
{
    return strMakeUniqueFolder(g_strRoot, strStem);
}
