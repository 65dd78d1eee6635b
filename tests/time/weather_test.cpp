/*
 * Tests the weather: how its current values move towards drawn targets, when changes fall due,
 * what the player is told and how the state is stored. Each draw can set a new target for
 * temperature, rain or wind, and modify then brings the current values nearer one step at a time.
 * The draws come from the shared random source, so the tests repeat them many times from a fixed
 * seed and check ranges and rates. Messages are read back from the shared queue, counting from the
 * last marker.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/state/player.h"
#include "random/dice.h"
#include "storage/config.h"
#include "time/gametime.h"
#include "time/weather.h"
#include "ui/message.h"
#include "world/state/level.h"

namespace {

const char *MARK = "-- weather test mark --";

// Texts queued since the last mark.
std::vector<std::string> since_mark()
{
    std::vector<std::string> got;
    for (const _msgnode *n = msg.oldest(); n; n = n->next) {
        if (std::strcmp(n->text, MARK) == 0)
            got.clear();
        else
            got.push_back(n->text);
    }
    return got;
}

Gametime in_month(int month)
{
    // Noon on the first day of the month; the month is what selects the season for the draws.
    Gametime t;
    t.set(1200, static_cast<int16_t>(month), 0, 12, 0);
    return t;
}

class WeatherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed makes each run draw the same numbers, so the bounds on rates below cannot
        // fail by chance.
        RC4RandomSetSeed(12345);
        msg.newmsg(MARK, 7);
    }
};

TEST_F(WeatherTest, StartsMildAndStill)
{
    Weather w;
    EXPECT_EQ(w.current.temperature, 20);
    EXPECT_EQ(w.current.rain, 0);
    EXPECT_EQ(w.current.wind, 0);
    EXPECT_EQ(w.current.countdown, 0);
    EXPECT_EQ(w.current.ticks, 0u);
    EXPECT_EQ(w.target.temperature, 20);
    EXPECT_EQ(w.target.rain, 0);
}

TEST_F(WeatherTest, FirstChangeNeedsMoreThan2799TicksWhateverTheOption)
{
    for (int16_t perminute : {int16_t(100), int16_t(2000), int16_t(2800)}) {
        CONFIGVARS.TICKSMIN = perminute;
        Weather w;
        Gametime t = in_month(5);
        w.passtime(2799, t, true);
        EXPECT_EQ(w.current.countdown, 0) << perminute;
        EXPECT_EQ(w.current.ticks, 2799u);
        w.passtime(1, t, true);
        // The one change drew new targets and set the countdown.
        EXPECT_GE(w.current.countdown, 20) << perminute;
        EXPECT_LE(w.current.countdown, 79);
        // A change takes one minute's worth of ticks from the store and not the whole 2800: at 100
        // per minute 2700 stay behind, at 2800 none.
        EXPECT_EQ(w.current.ticks, 2800u - static_cast<uint32_t>(perminute));
    }
}

TEST_F(WeatherTest, ThenOneChangePerMinuteOfTicks)
{
    CONFIGVARS.TICKSMIN = 100;
    Weather w;
    Gametime t = in_month(5);
    w.passtime(2800, t, true);
    int16_t countdown = w.current.countdown;
    // The 2700 left over and these 300 make 3000. Changes at 3000, 2900 and 2800 take 100 each and
    // leave 2700 again, which is too few for a fourth. The countdown starts at 20 or more, so
    // three steps cannot use it up.
    w.passtime(300, t, true);
    EXPECT_EQ(w.current.countdown, countdown - 3);
    EXPECT_EQ(w.current.ticks, 2700u);
}

TEST_F(WeatherTest, ModifyStepsEachValueOnceTowardsItsTarget)
{
    Weather w;
    // One value above its target, one equal to it and one below: they go down, stay and go up, by
    // one however far away the target is.
    w.current.temperature = 5;
    w.target.temperature = -3;
    w.current.rain = 2;
    w.target.rain = 2;
    w.current.wind = 0;
    w.target.wind = 30;
    w.modify();
    EXPECT_EQ(w.current.temperature, 4);
    EXPECT_EQ(w.current.rain, 2);
    EXPECT_EQ(w.current.wind, 1);
}

TEST_F(WeatherTest, TemperatureTargetsFollowTheSeason)
{
    // low is the coldest target of the month's season; the warmest is 49 above it, so winter runs
    // from -45 to 4.
    struct Case {
        int month;
        int low;
    } cases[] = {{0, -45}, {11, -45}, {3, -20}, {6, -5}, {9, -12}};
    for (const Case &c : cases) {
        Weather w;
        Gametime t = in_month(c.month);
        // lo and hi start outside any possible target, so the first draw replaces both. About 600
        // draws over fifty values give each value some twelve chances, enough to expect both ends
        // to turn up.
        int drawn = 0, lo = 1000, hi = -1000;
        for (int k = 0; k < 3000; k++) {
            if (w.change_temperature(t, false)) {
                drawn++;
                lo = std::min<int>(lo, w.target.temperature);
                hi = std::max<int>(hi, w.target.temperature);
            }
        }
        // One draw in five, over the whole range of fifty.
        EXPECT_GT(drawn, 450) << c.month;
        EXPECT_LT(drawn, 750) << c.month;
        EXPECT_EQ(lo, c.low) << c.month;
        EXPECT_EQ(hi, c.low + 49) << c.month;
    }
}

TEST_F(WeatherTest, WindTargetsLieWithin0To34)
{
    Weather w;
    Gametime t = in_month(5);
    int drawn = 0, lo = 1000, hi = -1000;
    for (int k = 0; k < 3000; k++) {
        if (w.change_wind(t, false)) {
            drawn++;
            lo = std::min<int>(lo, w.target.wind);
            hi = std::max<int>(hi, w.target.wind);
        }
    }
    // More than 450 draws over 35 values make it very likely that both 0 and 34 are seen.
    EXPECT_GT(drawn, 450);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 34);
}

TEST_F(WeatherTest, RainChanceDependsOnTheSeason)
{
    struct Case {
        int month;
        int chance;
    } cases[] = {{1, 20}, {4, 30}, {7, 15}, {10, 35}};
    for (const Case &c : cases) {
        Weather w;
        w.target.rain = 5;
        Gametime t = in_month(c.month);
        int drawn = 0;
        for (int k = 0; k < 4000; k++) {
            if (w.change_rain(t, false))
                drawn++;
            // Each draw moves the target, so it goes back to the middle of its range and the
            // limits at 0 and 10 do not affect the count.
            w.target.rain = 5;
        }
        // 4000 calls divided by 40 gives a percentage, compared with the season's chance to within
        // three points.
        EXPECT_NEAR(drawn / 40.0, c.chance, 3.0) << c.month;
    }
}

TEST_F(WeatherTest, RainTargetStaysWithin0To10)
{
    // One Weather is kept for the whole loop, so the target wanders and can press against both
    // limits.
    Weather w;
    Gametime t = in_month(10);
    for (int k = 0; k < 5000; k++) {
        w.change_rain(t, false);
        ASSERT_GE(w.target.rain, 0);
        ASSERT_LE(w.target.rain, 10);
    }
}

TEST_F(WeatherTest, RainAtTheTopStillReportsStrongerRain)
{
    // At 10 an "up" draw leaves the target at 10, a "down" draw makes it 9, which
    // equals the current rain and says nothing.
    Gametime t = in_month(10);
    int ups = 0, downs = 0;
    for (int k = 0; k < 2000; k++) {
        // A new Weather each round, because a draw moves the target and the case needs it to start
        // at 10 with rain at 9.
        Weather w;
        w.current.rain = 9;
        w.target.rain = 10;
        msg.newmsg(MARK, 7);
        // No draw took place, so nothing may have been said.
        if (!w.change_rain(t, true)) {
            EXPECT_TRUE(since_mark().empty());
            continue;
        }
        if (w.target.rain == 10) {
            ups++;
            EXPECT_EQ(since_mark(), std::vector<std::string>{"The rain is getting stronger."});
        } else {
            downs++;
            EXPECT_EQ(w.target.rain, 9);
            EXPECT_TRUE(since_mark().empty());
        }
    }
    // Both directions must have come up, or the checks in one of the branches above would never
    // have run.
    EXPECT_GT(ups, 0);
    EXPECT_GT(downs, 0);
}

TEST_F(WeatherTest, RainAndSnowMessages)
{
    // The text compares the new target with the current rain, and the temperature picks the
    // wording: snow at 0 and below, rain from 1 upwards. No rain yet means it is starting, and a
    // target equal to the current rain says nothing.
    struct Case {
        int temperature, rain, target; // target after the draw, forced below
        const char *text;
    } cases[] = {
        {10, 0, 1, "It's starting to rain water."},
        {0, 0, 1, "It's starting to snow."},
        {0, 3, 4, "The snowing gets stronger."},
        {-5, 3, 2, "The snowing is slowing down."},
        {1, 3, 4, "The rain is getting stronger."},
        {1, 3, 2, "The rain is slowing down."},
        {1, 3, 3, nullptr},
    };
    Gametime t = in_month(10);
    for (const Case &c : cases) {
        // The direction of a draw cannot be chosen, so the case is tried until one fits. For
        // target 4 an even k starts at 3 and needs an upward draw, an odd k starts at 5 and needs
        // a downward one.
        bool seen = false;
        for (int k = 0; k < 500 && !seen; k++) {
            Weather w;
            w.current.temperature = static_cast<int16_t>(c.temperature);
            w.current.rain = static_cast<int16_t>(c.rain);
            // Start one step away so that one of the two draws lands on the wanted target.
            w.target.rain = static_cast<int16_t>(c.target + (k % 2 ? 1 : -1));
            if (w.target.rain < 0 || w.target.rain > 10)
                continue;
            msg.newmsg(MARK, 7);
            if (!w.change_rain(t, true) || w.target.rain != c.target)
                continue;
            seen = true;
            if (c.text)
                EXPECT_EQ(since_mark(), std::vector<std::string>{c.text});
            else
                EXPECT_TRUE(since_mark().empty());
        }
        EXPECT_TRUE(seen) << (c.text ? c.text : "equal");
    }
}

TEST_F(WeatherTest, WindAndTemperatureMessages)
{
    // Month 6 draws temperatures from -5 to 44 and wind from 0 to 34, so the current 20 and 17 lie
    // well inside and both wordings can come up.
    Gametime t = in_month(6);
    std::vector<std::string> seen;
    for (int k = 0; k < 400; k++) {
        Weather w;
        w.current.wind = 17;
        w.current.temperature = 20;
        msg.newmsg(MARK, 7);
        bool wind = w.change_wind(t, true);
        auto texts = since_mark();
        if (wind && w.target.wind != 17)
            EXPECT_EQ(texts, std::vector<std::string>{w.target.wind > 17 ? "The wind is getting stronger."
                                                                         : "The wind is calming a bit."});
        else
            EXPECT_TRUE(texts.empty());
        // A second marker keeps the wind's message out of the temperature's check.
        msg.newmsg(MARK, 7);
        bool temp = w.change_temperature(t, true);
        texts = since_mark();
        if (temp && w.target.temperature != 20)
            EXPECT_EQ(texts, std::vector<std::string>{w.target.temperature > 20 ? "It's getting warmer."
                                                                                : "It's getting colder."});
        else
            EXPECT_TRUE(texts.empty());
        for (auto &s : texts)
            seen.push_back(s);
    }
    // Only temperature texts are collected; an empty list would mean that the loop had never
    // tested one.
    EXPECT_FALSE(seen.empty());
}

TEST_F(WeatherTest, WinterCoolsDownToSnow)
{
    Weather w;
    Gametime t = in_month(0);
    for (int k = 0; k < 3000; k++)
        w.change_weather(t, true);
    // Winter targets end at 4, so from the starting 20 a target must have been drawn and the
    // current value must have come down at least sixteen steps.
    EXPECT_LE(w.target.temperature, 4);
    EXPECT_LE(w.current.temperature, 4);
}

TEST_F(WeatherTest, UndergroundTheWeatherChangesSilently)
{
    Weather w;
    Gametime t = in_month(10);
    msg.newmsg(MARK, 7);
    for (int k = 0; k < 3000; k++)
        w.change_weather(t, false);
    EXPECT_TRUE(since_mark().empty());
    EXPECT_NE(w.current.temperature, 20); // it did change

    // The same number of changes with announcements on does produce texts, which shows that the
    // silence above comes from the flag and not from a lack of changes.
    Weather outside;
    for (int k = 0; k < 3000; k++)
        outside.change_weather(t, true);
    EXPECT_FALSE(since_mark().empty());
}

TEST_F(WeatherTest, SameSeedSameWeather)
{
    Weather a, b;
    Gametime t = in_month(4);
    RC4RandomSetSeed(77);
    for (int k = 0; k < 500; k++)
        a.change_weather(t, true);
    // Both objects draw from the one random source, so the seed is set again and b runs only after
    // a has finished; taking turns would give them different numbers.
    RC4RandomSetSeed(77);
    for (int k = 0; k < 500; k++)
        b.change_weather(t, true);
    uint8_t ea[32], eb[32];
    a.encode(ea);
    b.encode(eb);
    // The encoded form is compared so that countdown and ticks count as well as the visible
    // weather.
    EXPECT_EQ(std::memcmp(ea, eb, 32), 0);
}

TEST_F(WeatherTest, StoredFormIsTheHeaderAndTwoBlocks)
{
    Weather w;
    w.current = {-7, 3, 12, 44, 0x0A0B0C0D};
    w.target = {-20, 4, 30, 44, 0x0A0B0C0D};
    int fd[2];
    ASSERT_EQ(pipe(fd), 0);
    ASSERT_TRUE(w.save(fd[1]));
    close(fd[1]);
    // Larger than the 36 bytes expected, so anything written beyond them would show up in the
    // comparison.
    uint8_t buf[64];
    ssize_t n = read(fd[0], buf, sizeof buf);
    std::vector<uint8_t> got(buf, buf + (n > 0 ? n : 0));
    // A four-byte header, then 16 bytes each for current and target, low byte first: -7 is F9 FF
    // and -20 is EC FF. Two zero bytes follow the wind and two more the countdown, ahead of the
    // ticks.
    std::vector<uint8_t> want = {
        0x10, 0x80, 0x01, 0x00,
        0xF9, 0xFF, 3, 0, 12, 0, 0, 0, 44, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A,
        0xEC, 0xFF, 4, 0, 30, 0, 0, 0, 44, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A,
    };
    EXPECT_EQ(got, want);

    ASSERT_EQ(pipe(fd), 0);
    // load reads the two blocks without the header, so the first four bytes are skipped.
    ASSERT_EQ(write(fd[1], want.data() + 4, 32), 32);
    close(fd[1]);
    Weather back;
    ASSERT_TRUE(back.load(fd[0]));
    close(fd[0]);
    EXPECT_EQ(back.current.temperature, -7);
    EXPECT_EQ(back.current.countdown, 44);
    EXPECT_EQ(back.target.wind, 30);
    EXPECT_EQ(back.current.ticks, 0x0A0B0C0Du);

    EXPECT_FALSE(w.save(-1));
    EXPECT_FALSE(back.load(-1));
    ASSERT_EQ(pipe(fd), 0);
    // Twenty bytes hold the whole first block but only four of the second, and load must refuse
    // that.
    ASSERT_EQ(write(fd[1], want.data() + 4, 20), 20);
    close(fd[1]);
    EXPECT_FALSE(back.load(fd[0]));
    close(fd[0]);
}

} // namespace
