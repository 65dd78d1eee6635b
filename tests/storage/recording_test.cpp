// The recording of a game: its bytes, a reader that trusts nothing, the file in records/, and
// the files and clock readings a replay gives back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "storage/recording.h"
#include "storage/storage_fixture.h"
#include "support/said.h"

namespace {

// Starting from zeros gives defined bytes behind both strings and in fields not set here, so the
// encoded image is the same each time.
recording_header sample_header()
{
    recording_header h{};
    std::memcpy(h.magic, RECORDING_MAGIC, sizeof h.magic);
    h.format = RECORDING_FORMAT;
    h.cols = 80;
    h.lines = 25;
    h.flags = RECORDING_ANIMATED;
    h.seed = 0xDEADBEEF;
    h.start_low = 1800000000u;
    std::strcpy(h.version, MORVANE_VERSTRING);
    std::strcpy(h.tz, "Europe/Helsinki");
    return h;
}

// Sets what a key event carries; the other fields keep their defaults, which same_event compares
// too.
recording_event key(int code, uint32_t delta, uint32_t screen)
{
    recording_event e;
    e.kind = RECORDED_KEY;
    e.key = code;
    e.delta_ms = delta;
    e.screen = screen;
    return e;
}

// Ten events of seven kinds, the file event in three modes. Some values test a width: key 0x102
// does not fit one byte, the clock does not fit 32 bits, and 300000 ms needs three groups of seven
// bits. The end event stands last because a reader reports whatever follows it.
std::vector<recording_event> sample_events()
{
    std::vector<recording_event> ev;
    ev.push_back(key(' ', 1500, 0x12345678));
    ev.push_back(key(0x102, 40, 1)); // a cursor key
    recording_event r;
    r.kind = RECORDED_RESIZE;
    r.cols = 100;
    r.lines = 30;
    r.screen = 77;
    r.delta_ms = 300000; // five minutes away
    ev.push_back(r);
    recording_event i;
    i.kind = RECORDED_INTERRUPT;
    i.screen = 9;
    ev.push_back(i);
    recording_event c;
    c.kind = RECORDED_CLOCK;
    c.clock = 0x1'2345'6789ull;
    ev.push_back(c);
    recording_event f;
    f.kind = RECORDED_FILE;
    f.mode = OUTSIDE_CONTENT;
    f.present = true;
    f.path = "morvane/morvane.cfg";
    // The zero byte and 0xFF show that the content goes by its length and not as text.
    f.content = {'A', 'U', 'T', 'O', 0, 0xFF};
    ev.push_back(f);
    recording_event g;
    g.kind = RECORDED_FILE;
    g.mode = OUTSIDE_CHECK;
    g.present = true;
    g.path = "outworld.map";
    g.size = 123456;
    g.hash = 0xCAFEF00D;
    ev.push_back(g);
    recording_event p;
    p.kind = RECORDED_FILE;
    p.mode = OUTSIDE_PRESENCE;
    p.present = false;
    p.path = "morvane/error.log";
    ev.push_back(p);
    recording_event h;
    h.kind = RECORDED_HANGUP;
    h.screen = 5;
    ev.push_back(h);
    recording_event end;
    end.kind = RECORDED_END;
    ev.push_back(end);
    return ev;
}

// Builds a whole recording in memory, the header first and then the events. The hash starts from
// the header's bytes and is handed to encode_event, so the events' check bytes depend on the
// header they belong to. If ends is given, it receives the offset just behind each event, by which
// the cut and damage tests tell whole events from broken ones.
std::vector<uint8_t> encode(const recording_header &h, const std::vector<recording_event> &events,
                            std::vector<std::size_t> *ends = nullptr)
{
    std::vector<uint8_t> out(RECORDING_HEADER_SIZE);
    encode_recording_header(h, out.data());
    uint32_t hash = fnv1a(out.data(), out.size());
    for (const recording_event &e : events) {
        encode_event(e, hash, out);
        if (ends)
            ends->push_back(out.size());
    }
    return out;
}

// Also compares fields that the event's kind does not use, so a reader that leaves a stray value
// in one of them is noticed.
bool same_event(const recording_event &a, const recording_event &b)
{
    return a.kind == b.kind && a.delta_ms == b.delta_ms && a.key == b.key && a.cols == b.cols &&
           a.lines == b.lines && a.screen == b.screen && a.clock == b.clock && a.mode == b.mode &&
           a.present == b.present && a.path == b.path && a.content == b.content && a.size == b.size &&
           a.hash == b.hash;
}

TEST(RecordingFormat, EveryKindReadsBackAsWritten)
{
    const auto events = sample_events();
    const auto bytes = encode(sample_header(), events);
    recording_contents got;
    std::string why;
    ASSERT_TRUE(read_recording(bytes.data(), bytes.size(), MORVANE_VERSTRING, got, why)) << why;
    EXPECT_EQ(got.fault, "");
    // Counts the key events alone; the resize, the interrupt and the hangup are not among them.
    EXPECT_EQ(got.keys, 2u);
    ASSERT_EQ(got.events.size(), events.size());
    for (std::size_t k = 0; k < events.size(); k++)
        EXPECT_TRUE(same_event(got.events[k], events[k])) << "event " << k;
    EXPECT_EQ(got.header.seed, 0xDEADBEEFu);
    EXPECT_EQ(got.header.cols, 80);
    EXPECT_EQ(got.header.flags, RECORDING_ANIMATED);
    EXPECT_STREQ(got.header.tz, "Europe/Helsinki");
}

TEST(RecordingFormat, TheHeaderIsLaidOutByteByByte)
{
    uint8_t image[RECORDING_HEADER_SIZE];
    encode_recording_header(sample_header(), image);
    EXPECT_EQ(std::memcmp(image, "MORVREC\n", 8), 0);
    // Numbers lie lowest byte first: format 2, 80 columns and 25 lines in two bytes each, then the
    // flags, the seed 0xDEADBEEF as EF BE AD DE, and the start 1800000000 = 0x6B49D200 as 00 D2 49
    // 6B.
    const uint8_t fixed[] = {2, 0, 80, 0, 25, 0, RECORDING_ANIMATED, 0, 0xEF, 0xBE, 0xAD, 0xDE, 0x00, 0xD2, 0x49, 0x6B, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(image + 8, image + 28), std::vector<uint8_t>(fixed, fixed + sizeof fixed));
    // The version starts at byte 28 and the zone at byte 88, each ended by a NUL. The test of
    // refused recordings spoils the version by the same offset.
    EXPECT_STREQ(reinterpret_cast<const char *>(image + 28), MORVANE_VERSTRING);
    EXPECT_STREQ(reinterpret_cast<const char *>(image + 88), "Europe/Helsinki");
}

TEST(RecordingFormat, AKeyTakesFewBytes)
{
    // A key a second after the last, with its screen's check: kind, two bytes of time, the
    // key, the check, the check byte.
    std::vector<uint8_t> out;
    uint32_t hash = FNV_START;
    encode_event(key('h', 1000, 0xA1B2C3D4), hash, out);
    EXPECT_EQ(out.size(), 9u);
    EXPECT_EQ(out[0], RECORDED_KEY);
    // 1000 = 7 * 128 + 104. The low group 104 goes first, with the top bit set because more
    // follows, which gives 0xE8; the 7 ends the number.
    EXPECT_EQ(out[1], 0xE8); // 1000 = 0x3E8, seven bits at a time
    EXPECT_EQ(out[2], 0x07);
    EXPECT_EQ(out[3], 'h');
    // The screen's check fills bytes 4 to 7, lowest first. Byte 8 is the low byte of the hash over
    // the eight bytes before it.
    EXPECT_EQ(out[4], 0xD4);
    EXPECT_EQ(out[8], fnv1a(out.data(), 8) & 0xFF);
}

// Cut anywhere, a recording gives the whole events before the cut and says where it broke off.
TEST(RecordingFormat, ACutRecordingKeepsTheEventsBeforeTheCut)
{
    const auto events = sample_events();
    std::vector<std::size_t> ends;
    const auto bytes = encode(sample_header(), events, &ends);
    // Tries each length short of the whole. Inside the header the recording is refused with a
    // reason; from the header's end on it is read, and a break shows in fault instead.
    for (std::size_t cut = 0; cut < bytes.size(); cut++) {
        SCOPED_TRACE(cut);
        recording_contents got;
        std::string why;
        const bool read = read_recording(bytes.data(), cut, MORVANE_VERSTRING, got, why);
        if (cut < RECORDING_HEADER_SIZE) {
            EXPECT_FALSE(read);
            EXPECT_FALSE(why.empty());
            continue;
        }
        ASSERT_TRUE(read) << why;
        std::size_t whole = 0;
        // Counts the events that end at or before the cut; the one that the cut falls into must
        // not be handed out.
        while (whole < ends.size() && ends[whole] <= cut)
            whole++;
        ASSERT_EQ(got.events.size(), whole);
        for (std::size_t k = 0; k < whole; k++)
            EXPECT_TRUE(same_event(got.events[k], events[k]));
        // A cut right behind the header or behind an event is no fault, so a recording without an
        // end event still reads well. That is how one looks when the game died between two events.
        const bool at_boundary = cut == RECORDING_HEADER_SIZE || (whole > 0 && ends[whole - 1] == cut);
        EXPECT_EQ(got.fault.empty(), at_boundary) << got.fault;
    }
}

// A changed byte anywhere among the events is seen where it is, never read as a good event.
TEST(RecordingFormat, ADamagedByteStopsTheEventsBeforeIt)
{
    const auto events = sample_events();
    std::vector<std::size_t> ends;
    auto bytes = encode(sample_header(), events, &ends);
    // Starts behind the header, whose damage the next test covers.
    for (std::size_t at = RECORDING_HEADER_SIZE; at < bytes.size(); at++) {
        SCOPED_TRACE(at);
        auto damaged = bytes;
        // Flips two bits, so the byte changes whatever it was.
        damaged[at] ^= 0x24;
        recording_contents got;
        std::string why;
        ASSERT_TRUE(read_recording(damaged.data(), damaged.size(), MORVANE_VERSTRING, got, why)) << why;
        EXPECT_NE(got.fault.find("damaged after key"), std::string::npos) << got.fault;
        std::size_t before = 0;
        // Needs no bound on the index, as the last value in ends is the size of the whole and at
        // stays below it. The result is the number of events that lie wholly ahead of the damaged
        // byte, which is the most the reader may give back.
        while (ends[before] <= at)
            before++;
        EXPECT_LE(got.events.size(), before);
        for (std::size_t k = 0; k < got.events.size(); k++)
            EXPECT_TRUE(same_event(got.events[k], events[k]));
    }
}

TEST(RecordingFormat, ARecordingOfAnotherKindIsRefused)
{
    // Each spoil changes one thing in a good recording. The format is at byte 8, the columns are
    // at 10 and 11, and the version begins at 28. Cut to 100 bytes, the magic is whole but the
    // header is not, so the reason differs from that of an empty buffer, which has no magic to
    // recognise.
    const struct {
        const char *what;
        void (*spoil)(std::vector<uint8_t> &bytes);
        const char *why;
    } cases[] = {
        {"no recording", [](std::vector<uint8_t> &b) { b[0] = 'X'; }, "This is no recording of Legend of Morvane."},
        {"a later format", [](std::vector<uint8_t> &b) { b[8] = 3; },
         "The recording is of format 3; this game replays formats 1 to 2 only."},
        {"another version", [](std::vector<uint8_t> &b) { b[28 + 20] = 'X'; },
         "The recording was made by another version of the game"},
        {"a size of nothing", [](std::vector<uint8_t> &b) { b[10] = b[11] = 0; }, "The recording's header is damaged."},
        {"the header cut", [](std::vector<uint8_t> &b) { b.resize(100); }, "The recording is cut short inside its header."},
        {"empty", [](std::vector<uint8_t> &b) { b.clear(); }, "This is no recording of Legend of Morvane."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = encode(sample_header(), sample_events());
        c.spoil(bytes);
        recording_contents got;
        std::string why;
        EXPECT_FALSE(read_recording(bytes.data(), bytes.size(), MORVANE_VERSTRING, got, why));
        // rfind at position 0 asks whether the reason begins with the text, so it may go on with
        // more.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        EXPECT_TRUE(got.events.empty());
    }
}

TEST(RecordingFormat, NothingMayFollowTheEnd)
{
    auto bytes = encode(sample_header(), sample_events());
    // One byte is enough. The reading still succeeds and keeps the events up to the end; the
    // surplus is told in fault.
    bytes.push_back(RECORDED_KEY);
    recording_contents got;
    std::string why;
    ASSERT_TRUE(read_recording(bytes.data(), bytes.size(), MORVANE_VERSTRING, got, why));
    EXPECT_NE(got.fault.find("something follows its end"), std::string::npos) << got.fault;
    EXPECT_EQ(got.events.back().kind, RECORDED_END);
}

TEST(RecordingName, TheNameCannotLeadOutOfRecords)
{
    // 1 Nov 2027 11:12:13 in the zone of the test.
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so 127 and 10 mean November 2027. With tm_isdst
    // at -1 mktime works out summer time itself. It takes the fields as local time, so the
    // expected names hold the same digits in whatever zone the test runs.
    tm.tm_year = 127;
    tm.tm_mon = 10;
    tm.tm_mday = 1;
    tm.tm_hour = 11;
    tm.tm_min = 12;
    tm.tm_sec = 13;
    tm.tm_isdst = -1;
    const std::time_t when = std::mktime(&tm);
    // Slashes, dots, spaces, control characters, '[' and high bytes become '_' one for one, and so
    // does a leading '-', which a command line would take for an option. An empty name or ".."
    // gives "unnamed". At most 20 characters are kept.
    const struct {
        const char *name;
        const char *file;
    } cases[] = {
        {"Uldaya", "Uldaya-20271101-111213.mrr"},
        {"Bob the 2nd", "Bob_the_2nd-20271101-111213.mrr"},
        {"../../etc/passwd", "______etc_passwd-20271101-111213.mrr"},
        {"..", "unnamed-20271101-111213.mrr"},
        {"a/b", "a_b-20271101-111213.mrr"},
        {"tab\there\x1b[2J", "tab_here__2J-20271101-111213.mrr"},
        {"-rf", "_rf-20271101-111213.mrr"},
        {"", "unnamed-20271101-111213.mrr"},
        {"Averyveryverylongnameindeed", "Averyveryverylongnam-20271101-111213.mrr"},
        {"\xe4iti", "_iti-20271101-111213.mrr"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recording_filename(c.name, when), c.file) << c.name;
    // The third argument tells apart files of the same name and second; left out, it adds no
    // number.
    EXPECT_EQ(recording_filename("Uldaya", when, 3), "Uldaya-20271101-111213-3.mrr");
}

// The recorder and the replay keep their state outside the test object, so it is reset before and
// after each test, or one test's recording would run on into the next. The hook replay_astray is
// taken out too, since a test here sets it to a function that throws.
class RecordingFile : public StartDirTest {
protected:
    void SetUp() override
    {
        StartDirTest::SetUp();
        recording_reset();
    }
    void TearDown() override
    {
        recording_reset();
        replay_astray = nullptr;
        StartDirTest::TearDown();
    }

    // Fails on a refused recording but not on a fault among the events, which a caller has to look
    // up in got.fault.
    static recording_contents read_back(const std::string &bytes)
    {
        recording_contents got;
        std::string why;
        EXPECT_TRUE(read_recording(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), MORVANE_VERSTRING,
                                   got, why))
            << why;
        return got;
    }
};

TEST_F(RecordingFile, KeysBeforeTheFileOpensAreKeptAndTheFileTakesTheCharactersName)
{
    recording_begin(RECORDING_DEBUG);
    // Kept in memory until recording_open makes the file, then written ahead of 'b'.
    recording_add(key('a', 0, 11)); // the colour test of debug mode, before any directory
    recording_open();
    // Kept as a copy, because recording_name changes the path and the old one is needed to see
    // that its file is gone.
    const std::string first = recording_path();
    EXPECT_EQ(first.rfind("records/unnamed-", 0), 0u) << first;
    recording_add(key('b', 0, 12));
    EXPECT_EQ(read_back(read(first)).events.size(), 2u) << "each event is in the file as soon as it is taken";
    // Renames the file in the middle of the recording; 'c' below still goes into it, under the new
    // name.
    recording_name("../Uldaya");
    const std::string named = recording_path();
    EXPECT_EQ(named.rfind("records/___Uldaya-", 0), 0u) << named;
    EXPECT_FALSE(exists(first));
    recording_add(key('c', 0, 13));
    recording_end();
    const recording_contents got = read_back(read(named));
    EXPECT_EQ(got.fault, "");
    // The three keys and the end event that recording_end adds.
    ASSERT_EQ(got.events.size(), 4u);
    EXPECT_EQ(got.events[0].key, 'a');
    EXPECT_EQ(got.events[2].key, 'c');
    EXPECT_EQ(got.events[3].kind, RECORDED_END);
    EXPECT_EQ(got.header.flags, RECORDING_DEBUG);
}

TEST_F(RecordingFile, AnotherGamesRecordingIsNeverReplaced)
{
    recording_begin(0);
    recording_open();
    // What follows "records/unnamed-" is the stamp with the extension, so taken becomes the very
    // name that recording_name will want. The test counts on the rename keeping that stamp, even
    // if the clock has moved on by a second.
    const std::string mine = recording_path();
    // A recording of the same name and second is already there.
    const std::string taken = "records/Uldaya-" + mine.substr(std::string("records/unnamed-").size());
    write(taken, "another game's");
    recording_name("Uldaya");
    EXPECT_EQ(read(taken), "another game's");
    EXPECT_NE(std::string(recording_path()), taken);
    EXPECT_NE(std::string(recording_path()).find("-2.mrr"), std::string::npos) << recording_path();
}

TEST_F(RecordingFile, AFullDiskIsSaidOnceAndTheGameGoesOn)
{
    // Writes to /dev/full fail with ENOSPC, which gives a full disk without filling one.
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    recording_begin(0);
    recording_to_fd(full);
    recording_add(key('a', 0, 1));
    // Must pass without a word: recording has stopped by now, and a second message would make the
    // count below 2.
    recording_add(key('b', 0, 1));
    EXPECT_FALSE(recording_active());
    EXPECT_EQ(times_said("The recording could not be written on (No space left on device); the game goes on unrecorded."), 1);
    ::close(full);
}

TEST_F(RecordingFile, NoPlaceForRecordsIsSaid)
{
    write("records", "a file where the directory should be");
    recording_begin(0);
    recording_open();
    EXPECT_FALSE(recording_active());
    // Compares the beginning alone and leaves open what reason follows it.
    EXPECT_TRUE(said_prefix("The recording could not be made in records/"));
    EXPECT_EQ(read("records"), "a file where the directory should be");
}

// What the game read of the player's files comes back in the replay's own start directory.
TEST_F(RecordingFile, OutsideFilesAreKeptOnceAndLaidDownInTheReplay)
{
    write("morvane/morvane.cfg", "AUTOPICKUP True\n");
    write("outworld.map", "the wilderness");
    recording_begin(0);
    recording_open();
    // While recording, the mode decides what is noted about a file: its whole content, its size
    // and hash, or just whether it is there.
    outside_file("morvane/morvane.cfg", OUTSIDE_CONTENT);
    outside_file("morvane/morvane.cfg", OUTSIDE_CONTENT); // once only
    outside_file("morvane/save/Uldaya.sav", OUTSIDE_CONTENT);
    outside_file("outworld.map", OUTSIDE_CHECK);
    outside_file("morvane/error.log", OUTSIDE_PRESENCE);
    const std::time_t now = outside_clock();
    const recording_contents got = read_back(read(recording_path()));
    // Six calls but five events, since the repeated options file adds none. They stand in the
    // order of the calls: options, the missing save, the map, the error log, the clock.
    ASSERT_EQ(got.events.size(), 5u);
    EXPECT_EQ(std::string(got.events[0].content.begin(), got.events[0].content.end()), "AUTOPICKUP True\n");
    EXPECT_FALSE(got.events[1].present);
    EXPECT_EQ(got.events[2].size, 14u);
    EXPECT_EQ(got.events[4].clock, static_cast<uint64_t>(now));
    recording_reset();

    // The replay's directory: another options file, a save that the game never saw.
    write("morvane/morvane.cfg", "something else\n");
    write("morvane/save/Uldaya.sav", "not this game's");
    write("morvane/error.log", "old errors");
    // In a replay the same calls work the other way round. A file recorded with its content is
    // written back, one recorded as missing is removed, and the map, known by size and hash alone,
    // is compared with the one here. The clock gives the recorded time. The calls have to come in
    // the order of the recording, or the replay goes astray.
    replay_begin(got.events);
    outside_file("morvane/morvane.cfg", OUTSIDE_CONTENT);
    outside_file("morvane/save/Uldaya.sav", OUTSIDE_CONTENT);
    outside_file("outworld.map", OUTSIDE_CHECK);
    outside_file("morvane/error.log", OUTSIDE_PRESENCE);
    EXPECT_EQ(outside_clock(), now);
    EXPECT_EQ(read("morvane/morvane.cfg"), "AUTOPICKUP True\n");
    EXPECT_FALSE(exists("morvane/save/Uldaya.sav"));
    EXPECT_FALSE(exists("morvane/error.log"));
    // Each recorded event has been used, with none left over.
    EXPECT_EQ(replay_taken(), 5u);
}

TEST_F(RecordingFile, AReplayThatReadsWhatTheRecordingDoesNotHoldStops)
{
    write("outworld.map", "the wilderness");
    recording_begin(0);
    recording_open();
    outside_file("outworld.map", OUTSIDE_CHECK);
    const recording_contents got = read_back(read(recording_path()));
    recording_reset();
    // Throwing carries the reason out of the call that went astray and into the catch below, so
    // the cases after it can still run.
    replay_astray = [](const char *why) { throw std::runtime_error(why); };
    // The recording holds a single event, the check of outworld.map. The first case asks for that
    // file but finds other content, 18 bytes instead of 14; the other two ask for something else
    // than what comes next. No key was recorded, hence "after key 0".
    const struct {
        const char *what;
        const char *map; // the replay's outworld.map
        void (*read)();
        const char *why;
    } cases[] = {
        {"another map", "another wilderness", [] { outside_file("outworld.map", OUTSIDE_CHECK); },
         "This recording was made with another outworld.map than the one here."},
        {"the clock", "the wilderness", [] { outside_clock(); },
         "The replay went astray after key 0: the game read the clock, the recording has file."},
        {"another file", "the wilderness", [] { outside_file("score.dat", OUTSIDE_CONTENT); },
         "The replay went astray after key 0: the game read score.dat, the recording has outworld.map."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write("outworld.map", c.map);
        replay_begin(got.events);
        try {
            c.read();
            ADD_FAILURE() << "the replay went on";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), c.why);
        }
        // The replay stopped at its first event, so its state is cleared before the next case
        // begins one anew.
        recording_reset();
    }
}

} // namespace
