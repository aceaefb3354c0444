/*
 * Checks a SHA-256 state against known digests, with input given in one call and in pieces, and
 * checks what may be done with the state after a digest is taken. Data goes in through vUpdate;
 * strGetHex reads a digest while leaving the state open for more, whereas vFinal closes it.
 */
#include "core/CSha256.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
// Hashes with a new state each time, so no case depends on an earlier one.
std::string strHexOf(const std::string& strBytes)
{
    CSha256 cState;
    return strSha256Hex(cState, strBytes.data(), strBytes.size());
}

const char ABC_DIGEST[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
} // namespace

TEST(CSha256, MatchesTheFipsVectors)
{
    EXPECT_EQ(strHexOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(strHexOf("abc"), ABC_DIGEST);
    EXPECT_EQ(strHexOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(strHexOf("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqr"
                       "smnopqrstnopqrstu"),
              "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
}

TEST(CSha256, PaddingAroundTheBlockBoundaries)
{
    // 55 bytes leave room for the length in one block, 56 do not; 64 fill a block exactly.
    const std::pair<size_t, const char*> aCases[] = {
        {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {65, "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {119, "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {120, "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
    };
    for (const auto& [ulLength, pchDigest] : aCases)
        EXPECT_EQ(strHexOf(std::string(ulLength, 'a')), pchDigest) << ulLength << " bytes";
}

TEST(CSha256, OneMillionLettersFedInUnevenPiecesMatchTheFipsVector)
{
    const std::string strMillion(1000000, 'a');
    const char pchDigest[] = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
    EXPECT_EQ(strHexOf(strMillion), pchDigest);

    CSha256 cState;
    size_t ulFed = 0;
    // Piece sizes run from 1 to 131 and start over, so some fit in a 64-byte block and others span
    // more than one. A round feeds 8646 bytes, 6 more than 135 blocks, so the next round meets the
    // block edges at other places.
    for (size_t ulPiece = 1; ulFed < strMillion.size(); ulPiece = ulPiece % 131 + 1)
    {
        // The last piece is cut to what is left, so the feed never reads past the string.
        const size_t ulTake = std::min(ulPiece, strMillion.size() - ulFed);
        cState.vUpdate(strMillion.data() + ulFed, ulTake);
        ulFed += ulTake;
    }
    EXPECT_EQ(cState.strGetHex(), pchDigest);
}

TEST(CSha256, HexFinalisesACopySoTheStateCanBeAskedAgainAndFedOn)
{
    CSha256 cState;
    cState.vUpdate("ab", 2);
    uint32_t ulHashBefore[8];
    std::memcpy(ulHashBefore, cState.m_ulHash, sizeof(ulHashBefore));
    const std::string strFirst = cState.strGetHex();
    EXPECT_EQ(cState.strGetHex(), strFirst);
    // Padding the live state would process a block and change these eight words, and the "c" fed
    // below would then not complete "abc".
    EXPECT_EQ(std::memcmp(ulHashBefore, cState.m_ulHash, sizeof(ulHashBefore)), 0);
    EXPECT_EQ(strFirst, strHexOf("ab"));
    cState.vUpdate("c", 1);
    EXPECT_EQ(cState.strGetHex(), ABC_DIGEST);
}

TEST(CSha256, FinalIsDoneOnceAndLaterUpdatesWaitForInit)
{
    CSha256 cState;
    cState.vUpdate("abc", 3);
    cState.vFinal();
    // A second round of padding would change the digest, so this call must do nothing, and the
    // update after it must be ignored.
    cState.vFinal();
    cState.vUpdate("more", 4);
    EXPECT_EQ(cState.strGetHex(), ABC_DIGEST);

    // The one-call helper starts from a fresh state whatever the state held.
    EXPECT_EQ(strSha256Hex(cState, "abc", 3), ABC_DIGEST);
}
