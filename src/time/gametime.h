#pragma once
// The game's calendar: minutes, hours, 29-day months, 12 months, years.
// `worldtime` is the date of the world, `passedtime` the time spent adventuring.
#include <cstdint>

extern const char *const time_months[13];
extern const char *const time_seasons[5];
extern const char *const time_hourtxt[25];

// "st", "nd", "rd" or "th" for a 0-based day of the month.
const char *time_daysuffix(int day);

// Size of the stored form (without its record header).
constexpr int GAMETIME_STOREDSIZE = 16;

class Gametime {
public:
    Gametime();

    void reset();
    void set(int16_t year, int16_t month, int16_t day, int16_t hour, int16_t minute);
    void set_events(bool on) { events = on; }
    bool events_on() const { return events; }

    void tick(uint32_t n);
    void add_minute();
    void add_hour();
    void add_day();
    void add_month();
    void add_year();

    bool is_night() const;
    int report_season() const;

    bool save(int fd, uint16_t header) const;
    bool load(int fd);
    // The 16 stored bytes without a header; decode refuses a date no calendar has. Both are
    // true only when they ended exactly at the end of the record.
    bool encode(uint8_t out[GAMETIME_STOREDSIZE]) const;
    bool decode(const uint8_t in[GAMETIME_STOREDSIZE]);

    void show_worldtime() const;
    void show_passed() const;
    void print_worldtime() const;
    // The texts of the three above, for whoever needs them without the screen.
    void format_worldtime(char *buf, int size) const;
    void format_passed(char *buf, int size) const;
    void format_date(char *buf, int size) const;

    int16_t minute, hour, day, month, year;
    uint32_t ticks;

private:
    bool events;
};

extern Gametime passedtime;
extern Gametime worldtime;
