#pragma once
// Temperature, rain (or snow) and wind drifting one step at a time towards targets
// drawn by season. Only the messages depend on where the player is.
#include <cstdint>

class Gametime;

// One 16-byte block; the weather keeps the current one and the target one.
struct _weatherstate {
    int16_t temperature;
    int16_t rain;
    int16_t wind;
    int16_t countdown;
    uint32_t ticks;
};

constexpr int WEATHER_BLOCKSIZE = 16;

class Weather {
public:
    Weather();

    void passtime(uint32_t ticks, const Gametime &time);
    void change_weather(const Gametime &time);
    void modify();
    bool change_wind(const Gametime &time, bool show);
    bool change_temperature(const Gametime &time, bool show);
    bool change_rain(const Gametime &time, bool show);

    bool save(int fd) const;
    bool load(int fd);
    // Both blocks, current first, as they are stored after the record header; true when
    // they ended exactly at the end of the record.
    bool encode(uint8_t out[2 * WEATHER_BLOCKSIZE]) const;
    bool decode(const uint8_t in[2 * WEATHER_BLOCKSIZE]);

    _weatherstate current;
    _weatherstate target;
};

// True on the wilderness map and on town levels, where the sky can be seen. The weather
// does not know where the player is: the game installs the test at start-up, and without
// it nowhere is outdoors.
bool weather_outdoors();
extern bool (*weather_outdoors_hook)();

extern Weather weather;
