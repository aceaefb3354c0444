#pragma once

#include <bit>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <type_traits>
#include <vector>

static_assert(std::endian::native == std::endian::little, "archives hold raw little-endian words");

// A read-only stream buffer over a caller's bytes; it does not own them.
class membuf : public std::streambuf
{
public:
    membuf(const char* pchStart, size_t ulLength);

    // Copies up to ulCount bytes from the read position on and moves past them; how many it copied. The
    // archive reads its fields through here rather than the stream's formatted path.
    size_t ulTake(void* pchOut, size_t ulCount);

protected:
    pos_type seekoff(off_type lOffset, std::ios_base::seekdir eDir, std::ios_base::openmode eMode) override;
    pos_type seekpos(pos_type lPos, std::ios_base::openmode eMode) override;
};

// One binary stream in one direction, over a file or a memory block. Every archive begins with its own
// version word (2 when stored); every record after it carries its own version word. A file opened for loading
// is read whole when it opens, so the archive knows its length once and reads from memory.
class CXPArchive
{
public:
    static constexpr int32_t MODE_LOAD = 1;
    static constexpr int32_t MODE_STORE = 0;
    static constexpr int32_t ARCHIVE_VERSION = 2;

    // Mode 1 opens the file for reading and reads the version word; mode 0 creates or truncates it and writes
    // the version word 2; any other mode opens nothing.
    CXPArchive(const std::wstring& strPath, int32_t lMode);
    // Loads from a memory block the caller keeps alive; a null block reads as empty.
    CXPArchive(const void* pchBuffer, uint32_t ulLength);
    // Stores into a growing memory buffer.
    CXPArchive();
    // Stores through a caller's stream buffer, which outlives the archive; bIsGood turns false once it refuses
    // a write.
    explicit CXPArchive(std::streambuf& cSink);
    virtual ~CXPArchive();
    CXPArchive(const CXPArchive&) = delete;
    CXPArchive& operator=(const CXPArchive&) = delete;

    int32_t m_lMode = -1;
    int32_t m_lVersion = 0;

    bool bIsLoading() const { return m_lMode == MODE_LOAD; }
    bool bIsStoring() const { return m_lMode == MODE_STORE; }
    // False once any read or write has failed (a missing file, a short read, a failed write).
    bool bIsGood() const;

    // Marks the archive failed: a reader found a count or length it cannot trust.
    void vSetFailed();

    // The read or write position; 0 when there is no stream or it has failed.
    int32_t lGetPosition() const;
    // Bytes left to read; 0 when not loading. Readers bound every count and length by it; it seeks nothing.
    uint64_t ulGetRemaining() const;
    // True when at least ulCount bytes remain to be read; otherwise fails the archive, so that a record cut
    // short is read neither in part nor out of step.
    bool bEnsureRemaining(uint64_t ulCount);
    // Reads an int32 count of records that take at least ulMinRecordSize bytes each. A negative count, or one
    // that what remains cannot hold, fails the archive and answers false.
    bool bReadCount(uint32_t& ulCount, uint32_t ulMinRecordSize);

    // n bytes from position p of a memory archive opened for storing; null when out of range or not one.
    std::unique_ptr<char[]> pchCopyBytes(uint32_t ulCount, uint32_t ulPosition) const;
    // The whole stream from its first byte; null and 0 when there is no stream or it goes to a caller's buffer.
    std::unique_ptr<char[]> pchGetContents(uint32_t& ulLength) const;
    // Writes the bytes of a memory archive opened for storing to the file at the path through
    // bWriteFileAtomically, so a failure leaves the file as it was. False when the archive is not one, when a
    // write to it failed, or when the file could not be written.
    bool bWriteToFile(const std::wstring& strPath, unsigned int uiNewFileMode = 0666) const;

    // Raw bytes. A read fills only the bytes it got and answers false when it got fewer than asked.
    bool bReadBytes(void* pchData, size_t ulCount);
    bool bWriteBytes(const void* pchData, size_t ulCount);

    // Reads or writes one plain value as its raw bytes, by the archive's mode; other modes do nothing.
    template <typename T> bool bSerialise(T& tValue)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (bIsLoading())
            return bReadBytes(&tValue, sizeof(T));
        if (bIsStoring())
            return bWriteBytes(&tValue, sizeof(T));
        return false;
    }
    template <typename T> bool bRead(T& tValue) { return bReadBytes(&tValue, sizeof(T)); }
    template <typename T> bool bWrite(const T& tValue) { return bWriteBytes(&tValue, sizeof(T)); }

    // int32 length, then the bytes; no version word.
    void vWriteString(const std::string& strValue);
    // Reads the form above. A negative length or one that runs past the end leaves the string unchanged and
    // fails the archive (bIsGood turns false).
    void vReadString(std::string& strValue);

private:
    std::unique_ptr<std::istream> m_pcInput;
    std::unique_ptr<std::ostream> m_pcOutput;
    std::unique_ptr<membuf> m_pcMembuf;
    std::string m_strFilePath;
    // The bytes of a file opened for loading.
    std::vector<char> m_vecFileBytes;
    // Bytes stored so far; a caller's stream buffer need not know its position.
    uint64_t m_ulWritten = 0;
};
