/*
 * Converts INI text and the environment into a Settings value. loadSettings resets to defaults,
 * reads the file named by settingsPath, passes its text to applySettings and then lets
 * TERMLIB_PORT replace the port. applySettings tracks whether the current section is [Server] and
 * hands each key=value line there to setKey, which matches the key and range-checks the value
 * through parseInt. All changes are made on a copy, so a rejected value leaves the caller's
 * Settings as they were.
 */
#include "Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace termlib {

namespace {

std::string trim(const std::string &s) {
    // A line of nothing but blanks gives npos here, so it returns an empty string and the caller
    // skips it as blank.
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::string lower(std::string s) {
    // The lambda takes unsigned char because passing a negative char to std::tolower is undefined.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool parseInt(const std::string &text, int min, int max, int &out) {
    int value = 0;
    const auto *end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    // p != end rejects trailing text, so "12x" and " 12" both fail; on any failure out is left
    // untouched.
    if (ec != std::errc() || p != end || value < min || value > max)
        return false;
    out = value;
    return true;
}

bool setKey(const std::string &key, const std::string &value, Settings &s, std::string &error) {
    // parseInt writes straight into the field only on success, so a rejected value changes nothing
    // and error carries the key as written, e.g. "Port=abc: expected a whole number from 0 to
    // 65535".
    const auto number = [&](int min, int max, int &field) {
        if (parseInt(value, min, max, field))
            return true;
        error = key + "=" + value + ": expected a whole number from " + std::to_string(min) +
                " to " + std::to_string(max);
        return false;
    };
    const std::string k = lower(key);
    if (k == "bindaddress") {
        if (value.empty()) {
            error = "BindAddress is empty";
            return false;
        }
        s.bindAddress = value;
        return true;
    }
    if (k == "port") {
        // The value is parsed into an int first; 0..65535 is exactly the uint16_t range, so the
        // cast cannot wrap.
        int port = 0;
        if (!number(0, 65535, port))
            return false;
        s.port = static_cast<uint16_t>(port);
        return true;
    }
    if (k == "maxterminals")
        return number(1, 1022, s.maxTerminals);
    if (k == "hellotimeout")
        return number(1, 3600, s.helloTimeoutSeconds);
    if (k == "keepalivetimeout")
        return number(1, 3600, s.keepAliveTimeoutSeconds);
    if (k == "queuelimit")
        return number(1, 4096, s.queueLimit);
    if (k == "sendqueuekib")
        return number(16, 65536, s.sendQueueKiB);
    return true; // unknown keys are left for other readers of the file
}

std::string libraryFolder() {
#if defined(_WIN32)
    HMODULE module = nullptr;
    // The address of this function finds the module that holds this code, which is the library
    // rather than the executable; UNCHANGED_REFCOUNT means no handle needs releasing.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&libraryFolder), &module))
        return {};
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    // A return of MAX_PATH means the name was cut short, so it is treated as a failure.
    if (n == 0 || n >= MAX_PATH)
        return {};
    std::string p(path, n);
    const auto slash = p.find_last_of("\\/");
    // The folder keeps its trailing separator so settingsPath can append the file name directly;
    // on failure the result is "termlib.ini", relative to the working folder.
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&libraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    std::string p(info.dli_fname);
    const auto slash = p.find_last_of('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
#endif
}

} // namespace

bool applySettings(const std::string &iniText, Settings &settings, std::string &error) {
    std::istringstream in(iniText);
    std::string line;
    bool inServer = false;
    // Working on a copy keeps the read all-or-nothing: settings is assigned only after every line
    // has passed.
    Settings s = settings;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // A header without ']' clears inServer, so its keys are skipped. "[ server ]" matches
            // because the name is trimmed and lowercased.
            inServer =
                close != std::string::npos && lower(trim(line.substr(1, close - 1))) == "server";
            continue;
        }
        const auto eq = line.find('=');
        // Only the first '=' splits the line, so a value may itself contain '='. A repeated key is
        // simply applied again, so the later one wins.
        if (!inServer || eq == std::string::npos)
            continue;
        if (!setKey(trim(line.substr(0, eq)), trim(line.substr(eq + 1)), s, error))
            return false;
    }
    settings = s;
    return true;
}

std::string settingsPath() {
    if (const char *path = std::getenv("TERMLIB_INI"); path && *path)
        return path;
    return libraryFolder() + "termlib.ini";
}

bool loadSettings(Settings &settings, std::string &error) {
    // Settings start from defaults, so a missing or unreadable file is not an error.
    settings = Settings{};
    const std::string path = settingsPath();
    std::ifstream file(path, std::ios::binary);
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        if (!applySettings(text.str(), settings, error)) {
            // If TERMLIB_PORT then fails, settings already hold the file's values.
            error = path + ": " + error;
            return false;
        }
    }
    if (const char *port = std::getenv("TERMLIB_PORT"); port && *port) {
        int value = 0;
        if (!parseInt(port, 0, 65535, value)) {
            error = std::string("TERMLIB_PORT=") + port + ": not a port number";
            return false;
        }
        settings.port = static_cast<uint16_t>(value);
    }
    return true;
}

} // namespace termlib
