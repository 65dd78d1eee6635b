/*
 * Keeps a calendar of minutes, hours, days, months and years that advances by game ticks, and
 * turns it into text and a fixed-size stored form. Ticks collect until they make up a minute, and
 * a minute that overflows carries upward through the larger units. Two global clocks share this
 * code, and a per-clock flag decides whether the passing hours are announced. Days and months
 * count from 0 in memory, so the text functions add 1 to the day.
 */
#include "time/gametime.h"

#include <cstdio>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "core/base/record_fields.h"
#include "core/base/record_header.h"
#include "core/base/session.h"
#include "ui/message.h"
#include "ui/screen.h"

const char *const time_months[13] = {
    "New year's dawn", "White glimmer", "Snowcone", "Rapid water", "Seed", "Sundance",
    "Festival", "Harvest", "Thunder", "Snow", "Ice", "Old Year's eve", nullptr,
};

const char *const time_seasons[5] = {"winter", "spring", "summer", "autumn", nullptr};

const char *const time_hourtxt[25] = {
    "It's midnight.", "", "", "", "", "", "It's morning.", "", "", "", "", "",
    "It's midday.",   "", "", "", "", "", "It's evening.", "", "", "", "", "",
    nullptr,
};

// Takes the day as stored, counted from 0: day 0 is printed as 01 and gets "st".
const char *time_daysuffix(int day)
{
    switch (day) {
    case 0: return "st";
    case 1: return "nd";
    case 2: return "rd";
    default: return "th";
    }
}

// `set` takes any values, so a month outside the year must not index the table.
static const char *month_name(int month)
{
    return (month >= 0 && month < 12) ? time_months[month] : "";
}

Gametime passedtime;
Gametime worldtime;
SESSION_PART(passedtime, [] { session_renew(passedtime); });
SESSION_PART(worldtime, [] { session_renew(worldtime); });

Gametime::Gametime() : events(false)
{
    reset();
}

void Gametime::reset()
{
    minute = hour = day = month = year = 0;
    ticks = 0;
}

void Gametime::set(int16_t y, int16_t mo, int16_t d, int16_t h, int16_t mi)
{
    year = y;
    month = mo;
    day = d;
    hour = h;
    minute = mi;
    ticks = 0;
}

// Ticks short of a full minute stay for the next call: with 10 ticks to a minute, 7 held and 15
// added make 22, so two minutes pass and 2 remain.
void Gametime::tick(uint32_t n)
{
    // The option is clamped when set, but a zero would never leave the loop.
    uint32_t perminute = CONFIGVARS.TICKSMIN > 0 ? static_cast<uint32_t>(CONFIGVARS.TICKSMIN) : 1;
    ticks += n;
    while (ticks >= perminute) {
        ticks -= perminute;
        add_minute();
    }
}

void Gametime::add_minute()
{
    minute++;
    if (minute > 59)
        add_hour();
}

// Each carry clears the unit below before raising its own. From 23:59 on day 28 of month 11, the
// chain runs through all units and ends at 00:00 on day 0 of month 0, a year later.
void Gametime::add_hour()
{
    minute = 0;
    // Must be taken before the hour changes, since the comparison below detects sunrise (4 to 5)
    // and sunset (19 to 20).
    bool wasnight = is_night();
    hour++;
    if (hour > 23)
        add_day();
    if (!events)
        return;
    // The day carry has already run, so midnight is looked up as hour 0, not 24. The range test
    // guards the table against hours given to `set`.
    if (hour >= 0 && hour < 24 && time_hourtxt[hour][0])
        msg.newmsg(time_hourtxt[hour], C_WHITE);
    if (wasnight != is_night()) {
        GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
        msg.newmsg(wasnight ? "The sun rises." : "The sun goes down.", C_WHITE);
    }
}

void Gametime::add_day()
{
    hour = 0;
    day++;
    // Days run from 0 to 28, so a month has 29 days; decode accepts the same range.
    if (day > 28)
        add_month();
}

void Gametime::add_month()
{
    day = 0;
    month++;
    if (month > 11)
        add_year();
}

void Gametime::add_year()
{
    month = 0;
    year++;
}

bool Gametime::is_night() const
{
    return hour < 5 || hour >= 20;
}

// The result indexes time_seasons. Winter is the fallback and wraps around the year: months 11, 0,
// 1 and 2.
int Gametime::report_season() const
{
    if (month >= 3 && month <= 4)
        return 1;
    if (month >= 5 && month <= 7)
        return 2;
    if (month >= 8 && month <= 10)
        return 3;
    return 0;
}

// 16 bytes.
template <class Io> void fields(Io &io, io_rec<Io, Gametime> &t)
{
    io.s16(t.minute, t.hour, t.day, t.month, t.year);
    io.skip(2); // reserved
    io.u32(t.ticks);
}

bool Gametime::encode(uint8_t out[GAMETIME_STOREDSIZE]) const
{
    return rec_encode(*this, out, GAMETIME_STOREDSIZE);
}

bool Gametime::decode(const uint8_t in[GAMETIME_STOREDSIZE])
{
    // Working on a copy keeps the clock unchanged when the data is rejected, and preserves
    // `events`, which is not stored.
    Gametime t = *this;
    rec_reader r = rec_reader_on(in, GAMETIME_STOREDSIZE);
    rec_read(r, t);
    if (!rec_complete(r))
        return false;
    if (t.minute < 0 || t.minute > 59 || t.hour < 0 || t.hour > 23 || t.day < 0 || t.day > 28 || t.month < 0 ||
        t.month > 11 || t.year < 0)
        return false;
    *this = t;
    return true;
}

bool Gametime::save(int fd, uint16_t header) const
{
    if (!write_header(header, fd))
        return false;
    uint8_t buf[GAMETIME_STOREDSIZE];
    return encode(buf) && rec_writeall(fd, buf, sizeof buf);
}

// Expects the descriptor just past the header that save writes, so the caller must have read that
// already.
bool Gametime::load(int fd)
{
    uint8_t buf[GAMETIME_STOREDSIZE];
    if (rec_readall(fd, buf, sizeof buf) != sizeof buf)
        return false;
    return decode(buf);
}

void Gametime::format_worldtime(char *buf, int size) const
{
    std::snprintf(buf, size, "Time is %02d:%02d, %02d%s of %s in the year of %04d (%s).", hour,
                  minute, day + 1, time_daysuffix(day), month_name(month), year,
                  time_seasons[report_season()]);
}

void Gametime::format_date(char *buf, int size) const
{
    std::snprintf(buf, size, "%02d%s of %s in the year of %04d at %02d:%02d", day + 1,
                  time_daysuffix(day), month_name(month), year, hour, minute);
}

// Larger units that are zero are left out, but minutes are always given: 2 days and 5 minutes
// reads "2 days, 5 minutes".
void Gametime::format_passed(char *buf, int size) const
{
    char part[40];
    my_strcpy(buf, "You've been adventuring ", size);
    if (year > 0) {
        std::snprintf(part, sizeof part, "%d years, ", year);
        my_strcat(buf, part, size);
    }
    if (month > 0) {
        std::snprintf(part, sizeof part, "%d months, ", month);
        my_strcat(buf, part, size);
    }
    if (day > 0) {
        std::snprintf(part, sizeof part, "%d days, ", day);
        my_strcat(buf, part, size);
    }
    if (hour > 0) {
        std::snprintf(part, sizeof part, "%d hours, ", hour);
        my_strcat(buf, part, size);
    }
    std::snprintf(part, sizeof part, "%d minutes ", minute);
    my_strcat(buf, part, size);
    my_strcat(buf, "measured in Morvane time.", size);
}

void Gametime::show_worldtime() const
{
    char buf[200];
    format_worldtime(buf, sizeof buf);
    msg.add(buf, C_WHITE);
}

void Gametime::show_passed() const
{
    char buf[200];
    format_passed(buf, sizeof buf);
    msg.add(buf, C_WHITE);
}

void Gametime::print_worldtime() const
{
    char buf[200];
    format_date(buf, sizeof buf);
    my_addstr(buf);
}
