/*
 * Moves raw values between memory and a stream that is either read or written, as the constructor
 * chose. Loading goes through membuf, a cursor over the caller's block or the file's bytes;
 * storing goes to the output stream's buffer, with a running byte count as its position. The
 * version word is handled on opening, so records start at byte 4. Failure is kept in the stream's
 * state: after one failed read or write later ones are refused, which lets callers make several
 * calls and test bIsGood once.
 */
#include "core/CXPArchive.h"

#include "core/AtomicFileWrite.h"
#include "core/CFileSystemPath.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

membuf::membuf(const char* pchStart, size_t ulLength)
{
    char* pchBegin = const_cast<char*>(pchStart);
    setg(pchBegin, pchBegin, pchBegin + ulLength);
}

// Clamps the count to what is left, so 8 asked with 3 left copies 3 and leaves the position at the
// end.
size_t membuf::ulTake(void* pchOut, size_t ulCount)
{
    const size_t ulTaken = std::min(ulCount, static_cast<size_t>(egptr() - gptr()));
    // An empty buffer may hold null pointers, which memcpy must not be given even for a zero
    // count.
    if (ulTaken == 0)
        return 0;
    std::memcpy(pchOut, gptr(), ulTaken);
    setg(eback(), gptr() + ulTaken, egptr());
    return ulTaken;
}

membuf::pos_type membuf::seekoff(off_type lOffset, std::ios_base::seekdir eDir, std::ios_base::openmode eMode)
{
    if ((eMode & std::ios_base::in) == 0)
        return pos_type(off_type(-1));
    off_type lBase = 0;
    if (eDir == std::ios_base::cur)
        lBase = gptr() - eback();
    else if (eDir == std::ios_base::end)
        lBase = egptr() - eback();
    // With 10 bytes and the position at 4, an offset of 3 from the current position gives 7. An
    // offset of 1 from the end gives 11, which is refused and leaves the position where it was; 10
    // itself, the end, is allowed.
    const off_type lTarget = lBase + lOffset;
    if (lTarget < 0 || lTarget > egptr() - eback())
        return pos_type(off_type(-1));
    setg(eback(), eback() + lTarget, egptr());
    return pos_type(lTarget);
}

membuf::pos_type membuf::seekpos(pos_type lPos, std::ios_base::openmode eMode)
{
    return seekoff(off_type(lPos), std::ios_base::beg, eMode);
}

CXPArchive::CXPArchive(const std::wstring& strPath, int32_t lMode)
{
    const CFileSystemPath cPath(strPath);
    m_strFilePath = cPath.pchGetPath();
    if (lMode == MODE_LOAD)
    {
        m_lMode = MODE_LOAD;
        std::ifstream cFile(m_strFilePath, std::ios::in | std::ios::binary);
        const auto lEnd = cFile.rdbuf()->pubseekoff(0, std::ios_base::end, std::ios_base::in);
        bool bLoaded = cFile.is_open() && lEnd >= 0 && cFile.rdbuf()->pubseekpos(0, std::ios_base::in) == 0;
        if (bLoaded)
        {
            // The buffer made below points into this vector, so its storage must stay unchanged
            // while the archive lives.
            m_vecFileBytes.resize(static_cast<size_t>(lEnd));
            cFile.read(m_vecFileBytes.data(), lEnd);
            // A file that yields fewer bytes than its measured length counts as unreadable rather
            // than as a shorter archive.
            bLoaded = cFile.gcount() == lEnd;
        }
        if (bLoaded)
        {
            m_pcMembuf = std::make_unique<membuf>(m_vecFileBytes.data(), m_vecFileBytes.size());
            m_pcInput = std::make_unique<std::istream>(m_pcMembuf.get());
        }
        else
            // A file that cannot be read reads as a stream whose every read fails.
            m_pcInput = std::make_unique<std::istream>(nullptr);
        // After a failed load the stream is already in a failed state, so this returns before the
        // absent membuf is touched and the version stays 0.
        bRead(m_lVersion);
    }
    else if (lMode == MODE_STORE)
    {
        m_lMode = MODE_STORE;
        m_pcOutput = std::make_unique<std::ofstream>(m_strFilePath, std::ios::out | std::ios::binary | std::ios::trunc);
        m_lVersion = ARCHIVE_VERSION;
        bWrite(m_lVersion);
    }
    else
        m_lMode = lMode;
}

// A block shorter than the four-byte version word leaves the archive failed from the start.
CXPArchive::CXPArchive(const void* pchBuffer, uint32_t ulLength)
    : m_lMode(MODE_LOAD),
      m_pcMembuf(std::make_unique<membuf>(static_cast<const char*>(pchBuffer), pchBuffer != nullptr ? ulLength : 0))
{
    m_pcInput = std::make_unique<std::istream>(m_pcMembuf.get());
    bRead(m_lVersion);
}

CXPArchive::CXPArchive() : m_lMode(MODE_STORE), m_lVersion(ARCHIVE_VERSION)
{
    m_pcOutput = std::make_unique<std::ostringstream>(std::ios::out | std::ios::binary);
    bWrite(m_lVersion);
}

CXPArchive::CXPArchive(std::streambuf& cSink) : m_lMode(MODE_STORE), m_lVersion(ARCHIVE_VERSION)
{
    m_pcOutput = std::make_unique<std::ostream>(&cSink);
    bWrite(m_lVersion);
}

CXPArchive::~CXPArchive()
{
    if (auto* pcFile = dynamic_cast<std::ofstream*>(m_pcOutput.get()))
    {
        pcFile->close();
        pcFile->clear();
    }
    // The stream points at the buffer, so it goes first; the members' own destruction, in reverse
    // order of declaration, would drop the buffer before it.
    m_pcInput.reset();
    m_pcMembuf.reset();
}

bool CXPArchive::bIsGood() const
{
    if (m_pcInput)
        return !m_pcInput->fail();
    if (m_pcOutput)
        return !m_pcOutput->fail();
    return false;
}

int32_t CXPArchive::lGetPosition() const
{
    if (m_pcInput)
    {
        if (m_pcInput->fail())
            return 0;
        const auto lPos = m_pcInput->rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
        return lPos < 0 ? 0 : static_cast<int32_t>(lPos);
    }
    if (m_pcOutput)
        return m_pcOutput->fail() ? 0 : static_cast<int32_t>(m_ulWritten);
    return 0;
}

uint64_t CXPArchive::ulGetRemaining() const
{
    if (!m_pcInput || m_pcInput->fail() || !m_pcMembuf)
        return 0;
    const std::streamsize lAvailable = m_pcMembuf->in_avail();
    return lAvailable > 0 ? static_cast<uint64_t>(lAvailable) : 0;
}

bool CXPArchive::bEnsureRemaining(uint64_t ulCount)
{
    if (ulGetRemaining() >= ulCount)
        return true;
    vSetFailed();
    return false;
}

bool CXPArchive::bReadCount(uint32_t& ulCount, uint32_t ulMinRecordSize)
{
    int32_t lCount = 0;
    if (!bRead(lCount))
        return false;
    if (lCount < 0)
    {
        vSetFailed();
        return false;
    }
    // The product is formed in 64 bits and cannot wrap. A count of 3 with records of 17 bytes
    // needs 51 left; with 50 left the archive fails and ulCount keeps its old value.
    if (!bEnsureRemaining(static_cast<uint64_t>(lCount) * ulMinRecordSize))
        return false;
    ulCount = static_cast<uint32_t>(lCount);
    return true;
}

std::unique_ptr<char[]> CXPArchive::pchCopyBytes(uint32_t ulCount, uint32_t ulPosition) const
{
    const auto* pcMemory = dynamic_cast<const std::ostringstream*>(m_pcOutput.get());
    if (pcMemory == nullptr)
        return nullptr;
    const std::string_view strData = pcMemory->view();
    // The sum is widened so that a position and count near the uint32 limit cannot wrap past the
    // check. Position 0 is the version word.
    if (static_cast<uint64_t>(ulPosition) + ulCount > strData.size())
        return nullptr;
    auto pchCopy = std::make_unique<char[]>(ulCount);
    std::memcpy(pchCopy.get(), strData.data() + ulPosition, ulCount);
    return pchCopy;
}

std::unique_ptr<char[]> CXPArchive::pchGetContents(uint32_t& ulLength) const
{
    ulLength = 0;
    std::string strData;
    if (m_pcInput)
    {
        // A file that could not be read has no buffer: its content is empty.
        if (std::streambuf* pcBuf = m_pcInput->rdbuf())
        {
            // The current position is saved here and put back below, so taking the contents does
            // not disturb a reader midway.
            const auto lPos = pcBuf->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
            const auto lEnd = pcBuf->pubseekoff(0, std::ios_base::end, std::ios_base::in);
            if (lEnd > 0)
            {
                strData.resize(static_cast<size_t>(lEnd));
                pcBuf->pubseekpos(0, std::ios_base::in);
                strData.resize(static_cast<size_t>(pcBuf->sgetn(strData.data(), lEnd)));
            }
            pcBuf->pubseekpos(lPos < 0 ? std::streampos(0) : lPos, std::ios_base::in);
        }
    }
    else if (const auto* pcMemory = dynamic_cast<const std::ostringstream*>(m_pcOutput.get()))
    {
        const std::string_view strView = pcMemory->view();
        auto pchContents = std::make_unique<char[]>(strView.size());
        std::memcpy(pchContents.get(), strView.data(), strView.size());
        ulLength = static_cast<uint32_t>(strView.size());
        return pchContents;
    }
    else if (dynamic_cast<std::ofstream*>(m_pcOutput.get()) != nullptr)
    {
        // Bytes still held in the output stream's buffer would be absent from the file read back
        // here.
        m_pcOutput->flush();
        std::ifstream cFile(m_strFilePath, std::ios::in | std::ios::binary);
        strData.assign(std::istreambuf_iterator<char>(cFile), std::istreambuf_iterator<char>());
    }
    else
        return nullptr;
    auto pchContents = std::make_unique<char[]>(strData.size());
    std::memcpy(pchContents.get(), strData.data(), strData.size());
    ulLength = static_cast<uint32_t>(strData.size());
    return pchContents;
}

bool CXPArchive::bWriteToFile(const std::wstring& strPath, unsigned int uiNewFileMode) const
{
    const auto* pcMemory = dynamic_cast<const std::ostringstream*>(m_pcOutput.get());
    // A failed archive may end in the middle of a record, so it is not written out.
    if (pcMemory == nullptr || pcMemory->fail())
        return false;
    const std::string_view strData = pcMemory->view();
    return bWriteFileAtomically(strPath, strData.data(), strData.size(), uiNewFileMode);
}

bool CXPArchive::bReadBytes(void* pchData, size_t ulCount)
{
    // This check also guards the dereference below: an input stream without a membuf is created
    // failed.
    if (!m_pcInput || m_pcInput->fail())
        return false;
    if (ulCount == 0)
        return true;
    if (m_pcMembuf->ulTake(pchData, ulCount) == ulCount)
        return true;
    // The bytes that were left have been consumed, so the stream is marked failed and later reads
    // do not go on out of step.
    m_pcInput->setstate(std::ios_base::eofbit | std::ios_base::failbit);
    return false;
}

bool CXPArchive::bWriteBytes(const void* pchData, size_t ulCount)
{
    if (!m_pcOutput || m_pcOutput->fail())
        return false;
    // Straight to the buffer: the stream's own write path costs more than the copy for these small fields.
    const auto lCount = static_cast<std::streamsize>(ulCount);
    // Going round the stream means its state is not updated by the write, so a short one sets
    // badbit by hand; the count grows only by full writes.
    if (m_pcOutput->rdbuf()->sputn(static_cast<const char*>(pchData), lCount) == lCount)
    {
        m_ulWritten += ulCount;
        return true;
    }
    m_pcOutput->setstate(std::ios_base::badbit);
    return false;
}

void CXPArchive::vWriteString(const std::string& strValue)
{
    const auto lLength = static_cast<int32_t>(strValue.size());
    bWrite(lLength);
    bWriteBytes(strValue.data(), strValue.size());
}

void CXPArchive::vReadString(std::string& strValue)
{
    int32_t lLength = 0;
    if (!bRead(lLength))
        return;
    if (lLength < 0 || static_cast<uint64_t>(lLength) > ulGetRemaining())
    {
        vSetFailed();
        return;
    }
    // Reads into a temporary and moves it over only when complete. The length was checked first,
    // so a damaged one allocates nothing.
    std::string strRead(static_cast<size_t>(lLength), '\0');
    if (bReadBytes(strRead.data(), strRead.size()))
        strValue = std::move(strRead);
}

void CXPArchive::vSetFailed()
{
    if (m_pcInput)
        m_pcInput->setstate(std::ios_base::failbit);
    if (m_pcOutput)
        m_pcOutput->setstate(std::ios_base::failbit);
}
