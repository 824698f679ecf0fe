#include "platform/SettingsStore.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/Files.h"

namespace orv {

namespace {

constexpr const char* Blanks = " \t";

std::string_view trimmed(std::string_view text) {
    size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// The file as lines, without their line ends; a missing file is an empty one.
std::vector<std::string> readLines(const std::string& file) {
    std::vector<std::string> lines;
    auto bytes = readWholeFile(file);
    if (!bytes) return lines;
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The section's name when the line opens one.
std::optional<std::string_view> sectionHeader(std::string_view line) {
    std::string_view text = trimmed(line);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    return trimmed(text.substr(1, text.size() - 2));
}

bool isComment(std::string_view line) {
    std::string_view text = trimmed(line);
    return text.empty() || text.front() == ';' || text.front() == '#';
}

// Where a section's lines are: [header, end). `header` is npos when it is missing.
struct SectionSpan {
    size_t header = std::string::npos;
    size_t end = 0;
};

SectionSpan findSection(const std::vector<std::string>& lines, std::string_view section) {
    SectionSpan span;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto name = sectionHeader(lines[i]);
        if (!name) continue;
        if (span.header != std::string::npos) {
            span.end = i;
            return span;
        }
        if (sameName(*name, section)) span.header = i;
    }
    span.end = lines.size();
    return span;
}

// The line of `name` inside the span, npos when there is none; `value` receives its text.
size_t findValue(const std::vector<std::string>& lines, SectionSpan span, std::string_view name,
                 std::string_view* value = nullptr) {
    if (span.header == std::string::npos) return std::string::npos;
    for (size_t i = span.header + 1; i < span.end; ++i) {
        if (isComment(lines[i])) continue;
        std::string_view line = lines[i];
        size_t equals = line.find('=');
        if (equals == std::string_view::npos || !sameName(trimmed(line.substr(0, equals)), name)) continue;
        if (value) *value = line.substr(equals + 1);
        return i;
    }
    return std::string::npos;
}

// A line end inside a value would start a line of its own, so it could set any other
// value; such characters become blanks.
std::string flattened(std::string_view value) {
    std::string text(value);
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\0') c = ' ';
    return text;
}

bool isSafeName(std::string_view name, std::string_view forbidden) {
    return !trimmed(name).empty() && name.find_first_of(forbidden) == std::string_view::npos;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

SettingsStore::SettingsStore(std::string configDir) : configDir_(std::move(configDir)) {}

std::string SettingsStore::defaultConfigDir() {
    if (auto dir = environment("ORVANTE_CONFIG_DIR"); !dir.empty()) return std::string(dir);
    if (auto dir = environment("XDG_CONFIG_HOME"); !dir.empty()) return std::string(dir) + "/orvante";
    std::string home(environment("HOME"));
    if (home.empty()) {
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) home = user->pw_dir;
    }
    if (home.empty()) return {};
    return home + "/.config/orvante";
}

// Every component must name a plain directory entry: an empty one, "." or ".." (or a
// slash, which this file system would take as a separator) could leave the config dir.
std::string SettingsStore::fileForKey(std::string_view key) const {
    if (configDir_.empty() || key.empty()) return {};
    std::string file = configDir_;
    while (true) {
        size_t slash = key.find('\\');
        std::string_view component = key.substr(0, slash);
        if (component.empty() || component == "." || component == ".." ||
            component.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
            return {};
        file += "/";
        file += component;
        if (slash == std::string_view::npos) break;
        key.remove_prefix(slash + 1);
    }
    return file + ".ini";
}

std::string SettingsStore::readText(std::string_view key, std::string_view section, std::string_view name,
                                    std::string_view defaultValue) const {
    std::string file = fileForKey(key);
    if (file.empty()) return std::string(defaultValue);
    std::vector<std::string> lines = readLines(file);
    std::string_view value;
    if (findValue(lines, findSection(lines, section), name, &value) == std::string::npos)
        return std::string(defaultValue);
    return std::string(value);
}

int SettingsStore::readInt(std::string_view key, std::string_view section, std::string_view name,
                           int defaultValue) const {
    std::string text = readText(key, section, name, "");
    std::string_view digits = trimmed(text);
    // from_chars takes a minus sign but not a plus sign; "+-1" must stay not a number.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() < '0' || digits.front() > '9') return defaultValue;
    }
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return defaultValue;
    return value;
}

void SettingsStore::writeText(std::string_view key, std::string_view section, std::string_view name,
                              std::string_view value) {
    std::string file = fileForKey(key);
    // Names are the engine's own; one that could not be read back as written is refused.
    if (file.empty() || !isSafeName(section, std::string_view("[]\r\n\0", 5)) ||
        !isSafeName(name, std::string_view("=\r\n\0", 4)))
        return;
    std::vector<std::string> lines = readLines(file);
    SectionSpan span = findSection(lines, section);
    std::string text = flattened(value);
    size_t line = findValue(lines, span, name);
    if (line != std::string::npos) {
        // Keep the name as the file spells it; only the value changes.
        std::string& existing = lines[line];
        std::string replaced = existing.substr(0, existing.find('=') + 1) + text;
        // The file already says so: nothing to write (the global data stores G0..G9 on
        // every save and load).
        if (replaced == existing) return;
        existing = std::move(replaced);
    } else if (span.header != std::string::npos) {
        // After the section's last value, before the blank lines that separate sections.
        size_t at = span.end;
        while (at > span.header + 1 && trimmed(lines[at - 1]).empty()) --at;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::string(trimmed(name)) + "=" + text);
    } else {
        lines.push_back("[" + std::string(trimmed(section)) + "]");
        lines.push_back(std::string(trimmed(name)) + "=" + text);
    }
    std::string joined = joinLines(lines);
    makeDirectories(file.substr(0, file.find_last_of('/')));
    writeFileAtomic(file, std::vector<uint8_t>(joined.begin(), joined.end()));
}

void SettingsStore::writeInt(std::string_view key, std::string_view section, std::string_view name, int value) {
    writeText(key, section, name, std::to_string(value));
}

}  // namespace orv
