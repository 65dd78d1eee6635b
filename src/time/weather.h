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

    // Changes are told only to a player outdoors, where the sky can be seen.
    void passtime(uint32_t ticks, const Gametime &time, bool outdoors);
    void change_weather(const Gametime &time, bool outdoors);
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

extern Weather weather;
