/*
 * Keeps a current weather state that creeps towards a target state. Game ticks pile up in
 * passtime, which turns them into calls of change_weather; each call first moves the current
 * values one step, then either counts down or gives wind, temperature and rain a chance of a new
 * target. Messages compare that target with the current value, so they announce a change before it
 * is felt. Both states are stored together in one record.
 */
#include "time/weather.h"

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/record_codec.h"
#include "core/base/record_fields.h"
#include "core/base/record_header.h"
#include "core/base/session.h"
#include "random/dice.h"
#include "time/gametime.h"
#include "ui/message.h"

// Lowest target temperature and rain chance by season: winter, spring, summer, autumn.
static const int16_t season_mintemp[4] = {-45, -20, -5, -12};
static const int16_t season_rainchance[4] = {20, 30, 15, 35};

Weather weather;
SESSION_PART(weather, [] { session_renew(weather); });

Weather::Weather()
{
    current.temperature = 20;
    current.rain = 0;
    current.wind = 0;
    current.countdown = 0;
    current.ticks = 0;
    // With both states equal nothing drifts until a target is drawn, and the zero countdown lets
    // the first change_weather try that.
    target = current;
}

void Weather::passtime(uint32_t ticks, const Gametime &time, bool outdoors)
{
    // A zero or negative option becomes 1, since a step of 0 would keep the loop below from
    // ending.
    uint32_t step = CONFIGVARS.TICKSMIN > 0 ? static_cast<uint32_t>(CONFIGVARS.TICKSMIN) : 1;
    current.ticks += ticks;
    // The remainder stays for the next call. With a step of 100, 2950 ticks give two changes and
    // leave 2750.
    while (current.ticks > 2799) {
        // Only a step above 2800 could pass zero; the option never gets there.
        current.ticks -= step < current.ticks ? step : current.ticks;
        change_weather(time, outdoors);
    }
}

static void step_towards(int16_t &value, int16_t goal)
{
    if (value < goal)
        value++;
    else if (value > goal)
        value--;
}

void Weather::modify()
{
    step_towards(current.wind, target.wind);
    step_towards(current.temperature, target.temperature);
    step_towards(current.rain, target.rain);
}

void Weather::change_weather(const Gametime &time, bool outdoors)
{
    // Drifting comes first, so a target drawn below takes effect from the next call on.
    modify();
    if (current.countdown == 0) {
        // A countdown of 25 means 25 calls that drift and count down; the 26th draws again.
        current.countdown = static_cast<int16_t>(RANDU(60) + 20);
        change_wind(time, outdoors);
        change_temperature(time, outdoors);
        change_rain(time, outdoors);
    } else {
        current.countdown--;
    }
}

// True means a target was drawn, even one equal to the current wind.
bool Weather::change_wind(const Gametime &, bool show)
{
    if (RANDU(100) >= 20)
        return false;
    target.wind = static_cast<int16_t>(RANDU(35));
    if (show) {
        if (target.wind > current.wind)
            msg.newmsg("The wind is getting stronger.", C_WHITE);
        else if (target.wind < current.wind)
            msg.newmsg("The wind is calming a bit.", C_WHITE);
    }
    return true;
}

bool Weather::change_temperature(const Gametime &time, bool show)
{
    int16_t lowest = season_mintemp[time.report_season()];
    if (RANDU(100) >= 20)
        return false;
    // In winter a draw of 30 gives -45 + 30 = -15.
    target.temperature = static_cast<int16_t>(lowest + RANDU(50));
    if (show) {
        if (target.temperature > current.temperature)
            msg.newmsg("It's getting warmer.", C_WHITE);
        else if (target.temperature < current.temperature)
            msg.newmsg("It's getting colder.", C_WHITE);
    }
    return true;
}

bool Weather::change_rain(const Gametime &time, bool show)
{
    // The season's chance is rolled against twice: first for whether the target moves, then for
    // which way. In winter (20), rolls of 10 and 5 raise it, 10 and 30 lower it.
    int chance = season_rainchance[time.report_season()];
    if (RANDU(100) >= chance)
        return false;
    if (RANDU(100) < chance) {
        if (target.rain < 10)
            target.rain++;
    } else if (target.rain > 0) {
        target.rain--;
    }
    if (!show)
        return true;
    // The temperature now decides, not its target: 0 gives snow, 1 gives rain.
    bool snow = current.temperature < 1;
    if (current.rain == 0 && target.rain != 0)
        msg.newmsg(snow ? "It's starting to snow." : "It's starting to rain water.", C_WHITE);
    else if (target.rain > current.rain)
        msg.newmsg(snow ? "The snowing gets stronger." : "The rain is getting stronger.", C_WHITE);
    else if (target.rain < current.rain)
        msg.newmsg(snow ? "The snowing is slowing down." : "The rain is slowing down.", C_WHITE);
    return true;
}

// 16 bytes.
template <class Io> void fields(Io &io, io_rec<Io, _weatherstate> &s)
{
    io.s16(s.temperature, s.rain, s.wind);
    io.skip(2); // reserved
    io.s16(s.countdown);
    io.skip(2); // reserved
    io.u32(s.ticks);
}

template <class Io> void fields(Io &io, io_rec<Io, Weather> &w)
{
    io.record(w.current, w.target);
}

bool Weather::encode(uint8_t out[2 * WEATHER_BLOCKSIZE]) const
{
    return rec_encode(*this, out, 2 * WEATHER_BLOCKSIZE);
}

bool Weather::decode(const uint8_t in[2 * WEATHER_BLOCKSIZE])
{
    rec_reader r = rec_reader_on(in, 2 * WEATHER_BLOCKSIZE);
    rec_read(r, *this);
    return rec_complete(r);
}

bool Weather::save(int fd) const
{
    if (!write_header(REC_WEATHER, fd))
        return false;
    uint8_t buf[2 * WEATHER_BLOCKSIZE];
    return encode(buf) && rec_writeall(fd, buf, sizeof buf);
}

// Expects the record header to be read already; a short read returns before decode and leaves the
// weather as it was.
bool Weather::load(int fd)
{
    uint8_t buf[2 * WEATHER_BLOCKSIZE];
    if (rec_readall(fd, buf, sizeof buf) != sizeof buf)
        return false;
    return decode(buf);
}
