/*
 * Checks the compression used for saves, first on buffers and then on files. The stream consists
 * of 12-bit codes, highest bits first: values up to 255 are plain bytes, dictionary entries run
 * from 256 to 4094, and 4095 ends the data, followed by a zero code that pushes out the last bits.
 * Results are compared with worked bytes and with a separate coder and decoder kept here, so a
 * mistake shared by lzw_encode and lzw_decode would still show. Damaged or cut streams must be
 * refused, and a failed file operation must leave its target alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "storage/lzw.h"
#include "storage_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The coder written the plain way: the 5021-slot open-addressing table with its own probe
// sequence and a decoder that unwinds each string onto a stack. The game's coder looks up
// its entries differently and must still give the same bytes.
struct ReferenceCoder {
    // At most 3839 entries (256 to 4094) are made, so free slots remain and each search ends. The
    // size is prime, so any step visits every slot.
    static constexpr int TABLE = 5021;
    // 0xFFFF marks a free slot; it cannot be mistaken for a code, since those stop at 4094.
    std::vector<uint16_t> code = std::vector<uint16_t>(TABLE, 0xFFFF);
    std::vector<uint16_t> prefix = std::vector<uint16_t>(TABLE);
    std::vector<uint8_t> append = std::vector<uint8_t>(TABLE);
    // Bits not yet written, pushed up against the top of the word. The number of them is in count,
    // which is below 8 between calls of output.
    uint32_t bits = 0;
    int count = 0;
    Bytes out;

    // Returns the slot that holds the string pre followed by c or, if there is none, the free slot
    // where it belongs. The caller tells them apart by code[index].
    int find_match(int pre, int c)
    {
        int index = pre ^ (c << 4);
        // From slot 0 the usual step would be 5021, which leads straight back to slot 0, so 1 is
        // used instead.
        const int step = index == 0 ? 1 : TABLE - index;
        while (code[index] != 0xFFFF && (prefix[index] != pre || append[index] != c)) {
            index -= step;
            if (index < 0)
                index += TABLE;
        }
        return index;
    }

    void output(unsigned c)
    {
        // Puts the 12 bits directly below those still waiting. Coding 0x41 writes 0x04 and keeps 4
        // bits; the end code then completes 0x1F, 0xFF, and the zero code adds 0x00.
        bits |= static_cast<uint32_t>(c) << (20 - count);
        count += 12;
        while (count >= 8) {
            out.push_back(static_cast<uint8_t>(bits >> 24));
            bits <<= 8;
            count -= 8;
        }
    }

    // The input must not be empty, as its first byte starts the current string. Each instance
    // serves one call, because the tables stay filled.
    Bytes compress(const Bytes &in)
    {
        unsigned next = 256;
        int string = in[0];
        for (size_t k = 1; k < in.size(); k++) {
            const int index = find_match(string, in[k]);
            if (code[index] != 0xFFFF) {
                string = code[index];
                continue;
            }
            // 4095 is reserved for the end, so the dictionary stops growing after 4094 and its
            // existing entries stay in use.
            if (next <= 4094) {
                code[index] = static_cast<uint16_t>(next++);
                prefix[index] = static_cast<uint16_t>(string);
                append[index] = in[k];
            }
            output(string);
            string = in[k];
        }
        // The loop writes a string only when the next byte breaks it off, so the last one is still
        // pending here.
        output(string);
        output(4095);
        // After the end code 4 of its bits may still be waiting; another 12 bits push them out.
        output(0);
        return out;
    }
};

// Needs a stream that has an end code: beyond its last byte the input reads as zeros, which would
// decode as code 0 for ever.
Bytes reference_expand(const Bytes &in)
{
    std::vector<uint16_t> prefix(4096);
    std::vector<uint8_t> append(4096);
    size_t pos = 0;
    uint32_t bits = 0;
    int count = 0;
    auto input = [&]() {
        while (count <= 24) {
            const uint32_t byte = pos < in.size() ? in[pos] : 0;
            pos++;
            bits |= byte << (24 - count);
            count += 8;
        }
        const unsigned c = bits >> 20;
        bits <<= 12;
        count -= 12;
        return c;
    };
    Bytes out;
    unsigned old = input();
    out.push_back(static_cast<uint8_t>(old));
    uint8_t character = static_cast<uint8_t>(old);
    unsigned next = 256;
    for (unsigned code = input(); code != 4095; code = input()) {
        Bytes stack;
        unsigned c = code;
        // The code names the entry that is about to be made. It can only be the previous string
        // plus that string's own first byte, so this byte goes onto the stack first and the
        // previous string is unwound after it.
        if (code >= next) {
            stack.push_back(character);
            c = old;
        }
        // Follows the prefixes back to a plain byte, which collects the string from its end; the
        // reversed insert below puts it right.
        while (c > 255) {
            stack.push_back(append[c]);
            c = prefix[c];
        }
        stack.push_back(static_cast<uint8_t>(c));
        character = stack.back();
        out.insert(out.end(), stack.rbegin(), stack.rend());
        // The same limit as in the coder. Both sides must make the same entries in the same order
        // or the codes lose their meaning.
        if (next <= 4094) {
            prefix[next] = static_cast<uint16_t>(old);
            append[next] = character;
            next++;
        }
        old = code;
    }
    return out;
}

Bytes encoded(const Bytes &in)
{
    Bytes out;
    EXPECT_TRUE(lzw_encode(in.data(), in.size(), out));
    return out;
}

bool decodes(const Bytes &in, Bytes *out = nullptr)
{
    Bytes got;
    const bool ok = lzw_decode(in.data(), in.size(), got);
    if (out)
        *out = got;
    return ok;
}

Bytes random_bytes(size_t n, unsigned seed, unsigned range = 256)
{
    // A fixed seed makes this engine give the same numbers everywhere, and the plain remainder
    // avoids distributions that differ between libraries.
    std::mt19937 rng(seed);
    Bytes b(n);
    for (uint8_t &v : b)
        v = static_cast<uint8_t>(rng() % range);
    return b;
}

// Words drawn from a small vocabulary: repetitive enough to fill the dictionary with
// long strings, the shape of level rows and message texts.
Bytes wordy_text(size_t n, unsigned seed)
{
    static const char *const words[] = {"the ", "orc ", "hits ", "you. ", "door ", "opens ",
                                        "#####", "....", "\n", "staircase "};
    std::mt19937 rng(seed);
    Bytes b;
    while (b.size() < n) {
        const std::string w = words[rng() % std::size(words)];
        b.insert(b.end(), w.begin(), w.end());
    }
    // The last word may overshoot, so it is cut to give exactly n bytes.
    b.resize(n);
    return b;
}

TEST(LzwTest, TheStoredFormatBitForBit)
{
    // Read as 12-bit codes, "abc" is 061 062 063 FFF 000. These 60 bits fill 7 bytes, and the last
    // 4 zero bits are dropped. "aaa" is 061 100 FFF 000, exactly 6 bytes.
    const struct {
        Bytes in, out;
    } cases[] = {
        {{0x41}, {0x04, 0x1F, 0xFF, 0x00}},
        {{0x61, 0x62, 0x63}, {0x06, 0x10, 0x62, 0x06, 0x3F, 0xFF, 0x00}},
        // "aaa": the second code is the entry being defined as it is read.
        {{0x61, 0x61, 0x61}, {0x06, 0x11, 0x00, 0xFF, 0xF0, 0x00}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(encoded(c.in), c.out);
        Bytes back;
        EXPECT_TRUE(decodes(c.out, &back));
        EXPECT_EQ(back, c.in);
    }
}

TEST(LzwTest, EmptyInputIsRefused)
{
    // The odd byte shows that a refused call does not even clear the output.
    Bytes out{0x99};
    EXPECT_FALSE(lzw_encode(nullptr, 0, out));
    EXPECT_EQ(out, Bytes{0x99});
}

TEST(LzwTest, RoundTripsGiveTheReferenceBytes)
{
    const struct {
        const char *what;
        Bytes in;
    } cases[] = {
        {"one byte", {0x00}},
        {"one byte 255", {0xFF}},
        {"1 MB of one byte", Bytes(1 << 20, 0x2E)},
        {"random bytes past the full dictionary", random_bytes(1 << 18, 7)},
        {"few symbols, long strings", random_bytes(300000, 8, 3)},
        {"text", wordy_text(1 << 18, 9)},
        // The decoder copies strings out of its recent output; these come back from
        // further away than it keeps.
        {"strings used again only after a long gap", [] {
             Bytes head;
             for (int k = 0; k < 200; k++)
                 head.push_back(static_cast<uint8_t>(k % 50));
             Bytes b = head;
             // The gap uses bytes 128 to 255 and the head uses 0 to 49, so no string of the gap
             // can match the head when it comes back. Its codes then refer to entries made 400000
             // bytes earlier.
             const Bytes gap = random_bytes(400000, 10, 128);
             for (uint8_t v : gap)
                 b.push_back(static_cast<uint8_t>(v + 128));
             b.insert(b.end(), head.begin(), head.end());
             return b;
         }()},
        {"every byte value", [] {
             Bytes b;
             // 7 and 256 have no common factor, so the product runs through all 256 byte values,
             // 16 times over.
             for (int k = 0; k < 4096; k++)
                 b.push_back(static_cast<uint8_t>(k * 7));
             return b;
         }()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes packed = encoded(c.in);
        // Byte for byte equality is demanded, not merely a working round trip, so that files
        // remain readable by either coder.
        EXPECT_EQ(packed, ReferenceCoder().compress(c.in));
        Bytes back;
        ASSERT_TRUE(decodes(packed, &back));
        EXPECT_TRUE(back == c.in);
        EXPECT_TRUE(reference_expand(packed) == c.in);
    }
}

TEST(LzwTest, DamagedDataIsRefused)
{
    const Bytes good = encoded(wordy_text(20000, 3));
    Bytes wild = good;
    // Byte 3 holds the upper 8 bits of the third code. A plain 'e', 0x065, would turn into 0xF95
    // while at most two entries exist.
    wild[3] ^= 0xFF; // an early code now names an entry far beyond the dictionary
    // In codes, "no end code" is 041 042, "a dictionary entry first" begins with 100 before any
    // entry exists, and "an entry not yet made" is 061 101. After one byte only 100 may be named,
    // as the "aaa" stream does.
    const struct {
        const char *what;
        Bytes in;
    } cases[] = {
        {"nothing at all", {}},
        {"half a code", {0x04}},
        {"no end code", {0x04, 0x10, 0x42}},
        {"the end code first", {0xFF, 0xF0, 0x00}},
        {"a dictionary entry first", {0x10, 0x00, 0x00, 0xFF, 0xF0, 0x00}},
        {"an entry not yet made", {0x06, 0x11, 0x01, 0xFF, 0xF0, 0x00}},
        {"a wild code", wild},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(decodes(c.in));
    }
}

// A stream cut anywhere before its end code is complete is refused; from there on the
// rest (the flushing code) does not matter, nor does anything after it.
TEST(LzwTest, EveryCutOfAStreamIsRefusedUntilTheEndCode)
{
    // Streams of an odd and of an even number of codes: the flushing code after the end
    // code is written with 8 of its bits or with all 12.
    std::set<size_t> flushbits;
    for (const Bytes &in : {wordy_text(3000, 4), Bytes{0x61, 0x61, 0x61}}) {
        Bytes packed = encoded(in);
        // Counts the bits up to and including the end code. For "aaa" it is (48 - 8) / 12 * 12 =
        // 36, leaving 12 flushing bits; a 4-byte stream gives 24 and leaves 8.
        const size_t endbits = (packed.size() * 8 - 8) / 12 * 12;
        flushbits.insert(packed.size() * 8 - endbits);
        for (size_t n = 0; n <= packed.size(); n++) {
            const Bytes cut(packed.begin(), packed.begin() + static_cast<long>(n));
            Bytes back;
            const bool ok = decodes(cut, &back);
            // With 36 bits needed, 4 bytes (32 bits) are refused and 5 bytes (40 bits) are enough.
            EXPECT_EQ(ok, n * 8 >= endbits) << n;
            if (ok) {
                EXPECT_TRUE(back == in);
            }
        }
        packed.insert(packed.end(), {0x12, 0x34, 0x56});
        Bytes back;
        EXPECT_TRUE(decodes(packed, &back));
        EXPECT_TRUE(back == in);
    }
    // Makes sure that the two inputs really cover both lengths; if a changed text gave the same
    // parity as "aaa", this would fail.
    EXPECT_EQ(flushbits, (std::set<size_t>{8, 12}));
}

using LzwFileTest = StartDirTest;

std::set<std::string> names_in(const std::filesystem::path &dir)
{
    std::set<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

TEST_F(LzwFileTest, FilesRoundTripAndKeepTheFormat)
{
    const Bytes in = wordy_text(400000, 5);
    write("plain", std::string(in.begin(), in.end()));
    ASSERT_TRUE(compress("plain", "packed"));
    const std::string packed = read("packed");
    EXPECT_TRUE(Bytes(packed.begin(), packed.end()) == encoded(in));
    ASSERT_TRUE(decompress("packed", "back"));
    EXPECT_TRUE(read("back") == read("plain"));
    // The full listing also shows that neither call leaves a work file behind.
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"plain", "packed", "back"}));
}

TEST_F(LzwFileTest, AFailureLeavesTheTargetAsItWas)
{
    write("old", "the old file");
    write("empty", "");
    // Begins with the end code, which is refused because there is no data before it.
    write("damaged", "\xFF\xF0");
    std::filesystem::create_directory(dir / "adirectory");
    const struct {
        const char *what;
        // Default arguments do not carry over to a function pointer, so the sync mode is passed
        // explicitly in the call below.
        bool (*coder)(const char *, const char *, file_sync);
        const char *source;
    } cases[] = {
        {"compressing nothing", compress, "empty"},
        {"a missing source", compress, "missing"},
        {"a directory as the source", compress, "adirectory"},
        {"damaged data", decompress, "damaged"},
        {"a missing compressed file", decompress, "missing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.coder(c.source, "old", SYNC_DISK));
        EXPECT_EQ(read("old"), "the old file");
        EXPECT_EQ(names_in(dir), (std::set<std::string>{"old", "empty", "damaged", "adirectory"}));
    }
}

} // namespace
