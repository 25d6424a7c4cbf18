#pragma once
// The library's own settings: read from termlib.ini beside the library (or
// the file named by TERMLIB_INI), with TERMLIB_PORT overriding the port.

#include <cstdint>
#include <string>

namespace termlib {

struct Settings {
    std::string bindAddress = "0.0.0.0";
    uint16_t port = 5560;
    int maxTerminals = 1022;          // at most 1022
    int helloTimeoutSeconds = 10;     // a connection must say hello within this time
    int keepAliveTimeoutSeconds = 10; // a keep-alive unanswered this long drops the terminal
    int queueLimit = 64;              // pending items per terminal and kind
    int sendQueueKiB = 512;           // unsent bytes held for one terminal; beyond, it is dropped
};

// Applies the [Server] section of an INI text. Keys and section names are
// matched without regard to case; a value that is present but wrong makes
// the whole read fail with the reason in error.
bool applySettings(const std::string &iniText, Settings &settings, std::string &error);

// The settings file this library reads: TERMLIB_INI, else termlib.ini in
// the library's own folder.
std::string settingsPath();

// Defaults, then the settings file when it exists, then TERMLIB_PORT.
bool loadSettings(Settings &settings, std::string &error);

} // namespace termlib
