// The per-user settings store: a folder of INI files under the config directory.
//
// A key such as "Software\VORNHALDE" is the file Software/VORNHALDE.ini; a section is an
// INI section; values are Name=text lines in UTF-8. Section and value names compare
// without regard to ASCII case. Every write replaces the file atomically. A store that
// cannot be read behaves as an empty one; failed writes are not reported.
#pragma once

#include <string>
#include <string_view>

namespace orv {

class SettingsStore {
public:
    explicit SettingsStore(std::string configDir);

    // The config directory named by --config-dir, else $ORVANTE_CONFIG_DIR, else
    // $XDG_CONFIG_HOME/orvante, else ~/.config/orvante.
    static std::string defaultConfigDir();

    const std::string& configDir() const { return configDir_; }

    std::string readText(std::string_view key, std::string_view section, std::string_view name,
                         std::string_view defaultValue) const;
    // The value as decimal text; missing or not a number gives `defaultValue`.
    int readInt(std::string_view key, std::string_view section, std::string_view name,
                int defaultValue) const;
    void writeText(std::string_view key, std::string_view section, std::string_view name,
                   std::string_view value);
    void writeInt(std::string_view key, std::string_view section, std::string_view name, int value);

    // The file that holds `key`, or empty when the key names no safe path.
    std::string fileForKey(std::string_view key) const;

private:
    std::string configDir_;
};

}  // namespace orv
