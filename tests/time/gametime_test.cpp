/*
 * Tests the game clock: how ticks and minutes carry upwards, what it announces, the texts it
 * writes and the bytes it stores. Most tests set a Gametime of their own to a chosen moment,
 * advance or format it, and compare the fields or the text. Announcements go through the shared
 * message queue and GAME_NOTIFYFLAGS, so a marker text separates new messages from earlier ones.
 * Saving and loading run through a pipe in place of a file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "storage/config.h"
#include "time/gametime.h"
#include "ui/message.h"

namespace {

// A marker before the call tells whether the call queued anything after it.
const char *MARK = "-- gametime test mark --";

std::string newest_text()
{
    // An empty queue reads as an empty text, so callers can compare without checking for null.
    return msg.newest() ? msg.newest()->text : "";
}

class GametimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A hundred ticks to the minute keeps the sums below easy to follow; a test that needs
        // another rate sets it after this.
        CONFIGVARS.TICKSMIN = 100;
        msg.newmsg(MARK, 7);
    }
};

TEST_F(GametimeTest, StartsAtZeroWithoutAnnouncements)
{
    Gametime t;
    EXPECT_EQ(t.year, 0);
    EXPECT_EQ(t.month, 0);
    EXPECT_EQ(t.day, 0);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.ticks, 0u);
    EXPECT_FALSE(t.events_on());
}

TEST_F(GametimeTest, TickCarriesWholeMinutesAndKeepsTheRest)
{
    Gametime t;
    t.tick(99);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.ticks, 99u);
    t.tick(1);
    EXPECT_EQ(t.minute, 1);
    EXPECT_EQ(t.ticks, 0u);
    // 250 ticks are two minutes and 50 over, so minute 1 becomes 3. The 9000 below add ninety
    // minutes to that, giving 1:33 with the same 50 left.
    t.tick(250);
    EXPECT_EQ(t.minute, 3);
    EXPECT_EQ(t.ticks, 50u);
    // Ninety minutes in one go carry into the hour.
    t.tick(9000);
    EXPECT_EQ(t.hour, 1);
    EXPECT_EQ(t.minute, 33);
    EXPECT_EQ(t.ticks, 50u);
}

TEST_F(GametimeTest, TickUsesTheOptionEvenAboveItsRange)
{
    // Replaces the 100 that SetUp stored, so the minute now turns at tick 2800 and not at 2799.
    config_init(); // 2800, the default that no file can set
    Gametime t;
    t.tick(2799);
    EXPECT_EQ(t.minute, 0);
    t.tick(1);
    EXPECT_EQ(t.minute, 1);
}

TEST_F(GametimeTest, CarriesResetEachLowerField)
{
    // The first five numbers are the time before add_minute, the last five the time after. Days
    // and months count from 0: day 28 is the last of a month and month 11 the last of a year, so
    // the final case carries through every field.
    struct Case {
        int y, mo, d, h, mi;
        int ey, emo, ed, eh, emi;
    } cases[] = {
        {1200, 3, 10, 7, 58, 1200, 3, 10, 7, 59},
        {1200, 3, 10, 7, 59, 1200, 3, 10, 8, 0},
        {1200, 3, 10, 23, 59, 1200, 3, 11, 0, 0},
        {1200, 3, 28, 23, 59, 1200, 4, 0, 0, 0},
        {1200, 11, 28, 23, 59, 1201, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        Gametime t;
        t.set(c.y, c.mo, c.d, c.h, c.mi);
        t.add_minute();
        EXPECT_EQ(t.year, c.ey) << c.h << ":" << c.mi;
        EXPECT_EQ(t.month, c.emo);
        EXPECT_EQ(t.day, c.ed);
        EXPECT_EQ(t.hour, c.eh);
        EXPECT_EQ(t.minute, c.emi);
    }
}

TEST_F(GametimeTest, SetStoresWithoutCheckingAndClearsTicks)
{
    Gametime t;
    t.tick(50);
    // Month, day, hour and minute are all out of range on purpose: set keeps them as given, and
    // checking is left to decode. The 50 ticks from before must be gone.
    t.set(1250, 13, 40, 30, 70);
    EXPECT_EQ(t.month, 13);
    EXPECT_EQ(t.minute, 70);
    EXPECT_EQ(t.ticks, 0u);
    // Such a date still formats without reaching past the month table.
    char buf[200];
    t.format_worldtime(buf, sizeof buf);
    EXPECT_NE(std::string(buf).find("year of 1250"), std::string::npos);
}

TEST_F(GametimeTest, NightAndSeasons)
{
    Gametime t;
    // Pairs of an hour and whether it is night. 4 and 5, then 19 and 20, stand on either side of
    // the two changes.
    const int nights[][2] = {{0, 1}, {4, 1}, {5, 0}, {12, 0}, {19, 0}, {20, 1}, {23, 1}};
    for (auto &n : nights) {
        t.set(1200, 0, 0, static_cast<int16_t>(n[0]), 0);
        EXPECT_EQ(t.is_night(), n[1] == 1) << "hour " << n[0];
    }
    // Indexed by month. Season 0 wraps around the year's end, covering month 11 as well as 0 to 2.
    const int seasons[12] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 3, 0};
    for (int m = 0; m < 12; m++) {
        t.set(1200, static_cast<int16_t>(m), 0, 12, 0);
        EXPECT_EQ(t.report_season(), seasons[m]) << "month " << m;
    }
}

TEST_F(GametimeTest, AnnouncementsOfHoursAndTheSun)
{
    struct Case {
        int hour; // the hour before the carry, at minute 59
        std::vector<std::string> texts;
        bool redraw;
    } cases[] = {
        {4, {"The sun rises."}, true},
        {5, {"It's morning."}, false},
        {11, {"It's midday."}, false},
        {17, {"It's evening."}, false},
        {19, {"The sun goes down."}, true},
        {23, {"It's midnight."}, false},
        {8, {}, false},
    };
    for (const Case &c : cases) {
        Gametime t;
        // A new clock is silent, so announcements have to be turned on before the minute that
        // should cause one.
        t.set_events(true);
        t.set(1200, 5, 5, static_cast<int16_t>(c.hour), 59);
        GAME_NOTIFYFLAGS = 0;
        msg.newmsg(MARK, 7);
        t.add_minute();
        // Each marker empties the list, so only texts after the last one remain and messages from
        // earlier cases cannot mix in.
        std::vector<std::string> got;
        for (const _msgnode *n = msg.oldest(); n; n = n->next) {
            if (std::strcmp(n->text, MARK) == 0)
                got.clear();
            else
                got.push_back(n->text);
        }
        EXPECT_EQ(got, c.texts) << "from hour " << c.hour;
        EXPECT_EQ((GAME_NOTIFYFLAGS & NOTIFY_REDRAW) != 0, c.redraw) << "from hour " << c.hour;
    }
}

TEST_F(GametimeTest, SilentWhenAnnouncementsAreOff)
{
    Gametime t;
    // The same step to 5:00 that announces sunrise in the test above; here the marker must still
    // be the newest message.
    t.set(1200, 5, 5, 4, 59);
    t.add_minute();
    EXPECT_EQ(t.hour, 5);
    EXPECT_EQ(newest_text(), MARK);
    EXPECT_EQ(GAME_NOTIFYFLAGS, 0u);
}

TEST_F(GametimeTest, DaySuffixes)
{
    const char *want[] = {"st", "nd", "rd", "th", "th", "th"};
    // These are stored days, counted from 0: 0 is the first of the month and takes "st", 3 is the
    // fourth and takes "th".
    const int days[] = {0, 1, 2, 3, 20, 28};
    for (int k = 0; k < 6; k++)
        EXPECT_STREQ(time_daysuffix(days[k]), want[k]) << days[k];
}

TEST_F(GametimeTest, WorldTimeTexts)
{
    Gametime t;
    // The printed day is one more than the stored one, so 20 appears as 21, while hour and minute
    // appear as they are, padded to two digits.
    t.set(1234, 6, 20, 7, 5);
    char buf[200];
    t.format_worldtime(buf, sizeof buf);
    EXPECT_STREQ(buf, "Time is 07:05, 21th of Festival in the year of 1234 (summer).");
    t.format_date(buf, sizeof buf);
    EXPECT_STREQ(buf, "21th of Festival in the year of 1234 at 07:05");
    t.set(1299, 11, 0, 23, 59);
    t.format_worldtime(buf, sizeof buf);
    EXPECT_STREQ(buf, "Time is 23:59, 01st of Old Year's eve in the year of 1299 (winter).");
    t.set(1200, 0, 1, 0, 0);
    t.format_date(buf, sizeof buf);
    EXPECT_STREQ(buf, "02nd of New year's dawn in the year of 1200 at 00:00");
}

TEST_F(GametimeTest, ShowWorldtimeGoesToTheMessageLine)
{
    Gametime t;
    t.set(1234, 3, 2, 18, 30);
    t.show_worldtime();
    EXPECT_EQ(newest_text(), "Time is 18:30, 03rd of Rapid water in the year of 1234 (spring).");
    EXPECT_EQ(msg.newest()->colour, 7);
}

TEST_F(GametimeTest, PassedTimeListsOnlyWhatIsThere)
{
    // Units that are zero are left out, except minutes, which close the list even at 0. This is a
    // length of time and not a date, so day 5 prints as 5 days, without the one added for dates.
    struct Case {
        int y, mo, d, h, mi;
        const char *text;
    } cases[] = {
        {0, 0, 0, 0, 0, "You've been adventuring 0 minutes measured in Morvane time."},
        {0, 0, 0, 3, 7, "You've been adventuring 3 hours, 7 minutes measured in Morvane time."},
        {2, 0, 5, 0, 1, "You've been adventuring 2 years, 5 days, 1 minutes measured in Morvane time."},
        {1, 4, 2, 9, 0,
         "You've been adventuring 1 years, 4 months, 2 days, 9 hours, 0 minutes measured in "
         "Morvane time."},
    };
    for (const Case &c : cases) {
        Gametime t;
        t.set(static_cast<int16_t>(c.y), static_cast<int16_t>(c.mo), static_cast<int16_t>(c.d),
              static_cast<int16_t>(c.h), static_cast<int16_t>(c.mi));
        char buf[200];
        t.format_passed(buf, sizeof buf);
        EXPECT_STREQ(buf, c.text);
    }
    Gametime fresh;
    fresh.show_passed();
    EXPECT_EQ(newest_text(), "You've been adventuring 0 minutes measured in Morvane time.");
}

TEST_F(GametimeTest, PassedTimeStaysWithinItsBuffer)
{
    Gametime t;
    // The largest int16_t in every field gives five digits each, the longest numbers a positive
    // value can print.
    t.set(32767, 32767, 32767, 32767, 32767);
    char buf[200];
    t.format_passed(buf, sizeof buf);
    EXPECT_LT(std::strlen(buf), sizeof buf);
    // The closing phrase is 25 characters long, so finding it that far from the end shows the text
    // was not cut short.
    EXPECT_EQ(std::string(buf).rfind("measured in Morvane time."), std::strlen(buf) - 25);
}

// Owns both ends of a pipe and closes those still open; -1 marks an end that is already closed.
// The records are small enough for the pipe's buffer, so one thread can write first and read
// afterwards.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(fd), 0); }
    ~Pipe()
    {
        if (fd[0] >= 0)
            close(fd[0]);
        if (fd[1] >= 0)
            close(fd[1]);
    }
    std::vector<uint8_t> drain()
    {
        // read returns 0 only when no write end is open, so without this close the loop would wait
        // forever after the last byte.
        close(fd[1]);
        fd[1] = -1;
        std::vector<uint8_t> out;
        uint8_t b[256];
        ssize_t n;
        while ((n = read(fd[0], b, sizeof b)) > 0)
            out.insert(out.end(), b, b + n);
        return out;
    }
};

TEST_F(GametimeTest, StoredFormIsTheHeaderAndSixteenBytes)
{
    Gametime t;
    t.set(1234, 11, 28, 23, 59);
    t.ticks = 0x01020304;
    Pipe p;
    ASSERT_TRUE(t.save(p.fd[1], 0x800E));
    // Numbers are stored low byte first: the id 0x800E begins the header as 0E 80, and year 1234,
    // which is 0x04D2, becomes D2 04. Two zero bytes separate the year from the four bytes of
    // ticks.
    std::vector<uint8_t> want = {0x0E, 0x80, 0x01, 0x00, 59, 0, 23, 0, 28, 0, 11, 0,
                                 0xD2, 0x04, 0, 0, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(p.drain(), want);
}

TEST_F(GametimeTest, LoadReadsTheStoredBytes)
{
    Pipe p;
    // No header here: load starts at the minute. B0 04 is year 1200, and the AA BB after it shows
    // that the two filler bytes are not checked.
    const uint8_t bytes[16] = {7, 0, 13, 0, 3, 0, 9, 0, 0xB0, 0x04, 0xAA, 0xBB, 99, 0, 0, 0};
    ASSERT_EQ(write(p.fd[1], bytes, sizeof bytes), 16);
    Gametime t;
    ASSERT_TRUE(t.load(p.fd[0]));
    EXPECT_EQ(t.minute, 7);
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.day, 3);
    EXPECT_EQ(t.month, 9);
    EXPECT_EQ(t.year, 1200);
    EXPECT_EQ(t.ticks, 99u);
}

TEST_F(GametimeTest, LoadRefusesShortAndImpossibleRecords)
{
    Gametime t;
    // A known valid time, so the month check further down can tell that a refused record left the
    // clock unchanged.
    t.set(1200, 1, 1, 1, 1);
    EXPECT_FALSE(t.load(-1));
    EXPECT_FALSE(t.save(-1, 0x800E));
    {
        Pipe p;
        const uint8_t shortrec[10] = {};
        ASSERT_EQ(write(p.fd[1], shortrec, sizeof shortrec), 10);
        // With the write end closed, load meets the end of the data after 10 bytes instead of
        // waiting for the other six.
        close(p.fd[1]);
        p.fd[1] = -1;
        EXPECT_FALSE(t.load(p.fd[0]));
    }
    // Month 12 has no name: a corrupt save must not reach past the table later.
    uint8_t bad[16] = {0, 0, 0, 0, 0, 0, 12, 0, 0xB0, 0x04};
    EXPECT_FALSE(t.decode(bad));
    EXPECT_EQ(t.month, 1);
    // Byte 6 is the month and byte 2 the hour. Each is tried one past its last value, 12 and 24,
    // and then at it, 11 and 23, so both limits are fixed from both sides.
    bad[6] = 11;
    bad[2] = 24; // hour
    EXPECT_FALSE(t.decode(bad));
    bad[2] = 23;
    EXPECT_TRUE(t.decode(bad));
}

} // namespace
