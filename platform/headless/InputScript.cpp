/*
 * Turns the text of an input file into timed events and message box answers. parseInputScript cuts
 * the comment off each line, checks the time and hands the rest to parseLine, which appends to one
 * of the script's two lists. One line may append several events that share its time. Problems
 * travel back as text, with empty meaning success, and the first one ends the parse with no script
 * returned.
 */
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

#include "platform/headless/HeadlessPlatform.h"

namespace orv {
namespace {

// A single letter gives Key::Letter with the upper-case character in `letter`; other names are
// looked up in lower case and leave `letter` at 0. So "q" gives 'Q', "F5" finds "f5", and a digit
// is unknown.
std::optional<Key> keyNamed(const std::string& name, char& letter) {
    static const std::unordered_map<std::string, Key> keys = {
        {"enter", Key::Enter}, {"escape", Key::Escape}, {"backspace", Key::Backspace},
        {"space", Key::Space}, {"tab", Key::Tab},       {"shift", Key::Shift},
        {"ctrl", Key::Ctrl},   {"left", Key::Left},     {"right", Key::Right},
        {"up", Key::Up},       {"down", Key::Down},     {"f1", Key::F1},
        {"f2", Key::F2},       {"f3", Key::F3},         {"f4", Key::F4},
        {"f5", Key::F5},       {"f6", Key::F6},         {"f7", Key::F7},
        {"f8", Key::F8},       {"f9", Key::F9},         {"f10", Key::F10},
        {"f11", Key::F11},     {"f12", Key::F12},
    };
    letter = 0;
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return Key::Letter;
    }
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto found = keys.find(lower);
    if (found == keys.end()) return std::nullopt;
    return found->second;
}

// The keys for which a press also sends a KeyChar event after its KeyDown.
bool isCharacterKey(Key key) {
    return key == Key::Enter || key == Key::Escape || key == Key::Backspace || key == Key::Space ||
           key == Key::Tab || key == Key::Letter;
}

// The whole word must be a number: "-3" is read, "12px" is refused. On failure `value` is left as
// it was.
bool readInt(std::istringstream& in, int& value) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    long parsed = std::strtol(word.c_str(), &end, 10);
    if (end == word.c_str() || *end != 0) return false;
    value = static_cast<int>(parsed);
    return true;
}

InputEvent mouseEvent(InputEvent::Kind kind, MouseButton button, int x, int y) {
    InputEvent event;
    event.kind = kind;
    event.button = button;
    event.x = x;
    event.y = y;
    return event;
}

// Appends the events one input line stands for. Returns an error text, empty when fine.
std::string parseLine(std::istringstream& in, uint32_t time, InputScript& script) {
    std::string verb;
    in >> verb;
    // Takes the event by value, so a caller can push it, change its kind and push it again.
    auto push = [&](InputEvent event) { script.events.push_back({time, std::move(event)}); };
    using Kind = InputEvent::Kind;
    if (verb == "move" || verb == "click" || verb == "rclick" || verb == "mclick" || verb == "down" ||
        verb == "up") {
        int x, y;
        if (!readInt(in, x) || !readInt(in, y)) return "'" + verb + "' needs X Y";
        MouseButton button = verb == "rclick" ? MouseButton::Right
                             : verb == "mclick" ? MouseButton::Middle : MouseButton::Left;
        if (verb == "move") push(mouseEvent(Kind::MouseMove, button, x, y));
        else if (verb == "down") push(mouseEvent(Kind::MouseDown, button, x, y));
        else if (verb == "up") push(mouseEvent(Kind::MouseUp, button, x, y));
        else {
            // A click is a press and a release at the same place and the same time.
            push(mouseEvent(Kind::MouseDown, button, x, y));
            push(mouseEvent(Kind::MouseUp, button, x, y));
        }
        return {};
    }
    if (verb == "wheel") {
        InputEvent event;
        event.kind = Kind::Wheel;
        if (!readInt(in, event.wheelSteps)) return "'wheel' needs N";
        push(event);
        return {};
    }
    if (verb == "key" || verb == "keydown" || verb == "keyup") {
        std::string name;
        if (!(in >> name)) return "'" + verb + "' needs a key name";
        InputEvent event;
        auto key = keyNamed(name, event.letter);
        if (!key) return "unknown key '" + name + "'";
        event.key = *key;
        // "key a" gives KeyDown, KeyChar and KeyUp, while "key f1" gives only KeyDown and KeyUp.
        // "keydown" leaves out the release, and "keyup" sends nothing else.
        if (verb != "keyup") {
            event.kind = Kind::KeyDown;
            push(event);
            if (isCharacterKey(event.key)) {
                event.kind = Kind::KeyChar;
                push(event);
            }
        }
        if (verb != "keydown") {
            event.kind = Kind::KeyUp;
            push(event);
        }
        return {};
    }
    if (verb == "close") {
        InputEvent event;
        event.kind = Kind::Close;
        push(event);
        return {};
    }
    if (verb == "focus") {
        std::string which;
        in >> which;
        // A missing word leaves `which` empty and is refused here as well.
        if (which != "out" && which != "in") return "'focus' needs out or in";
        InputEvent event;
        event.kind = which == "out" ? Kind::FocusOut : Kind::FocusIn;
        push(event);
        return {};
    }
    if (verb == "answer") {
        std::string which;
        in >> which;
        if (which != "ok" && which != "cancel") return "'answer' needs ok or cancel";
        InputEvent event;
        // The word is kept as text because messageBox compares it with "ok". Answers go to their
        // own list, so they never come out of nextEvent.
        event.text = which;
        script.answers.push_back({time, event});
        return {};
    }
    if (verb == "dialog") {
        InputEvent event;
        event.kind = Kind::Dialog;
        // The action is the rest of the line, so it may contain spaces; only the blanks before it
        // are removed. "dialog   press OK" gives "press OK".
        std::getline(in, event.text);
        size_t start = event.text.find_first_not_of(" \t");
        event.text = start == std::string::npos ? "" : event.text.substr(start);
        if (event.text.empty()) return "'dialog' needs an action";
        push(event);
        return {};
    }
    return "unknown event '" + verb + "'";
}

}  // namespace

std::optional<InputScript> parseInputScript(const std::string& text, std::string* error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    uint32_t lastTime = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        size_t hash = line.find('#');
        // The cut comes before any parsing, so a '#' also ends a dialog action and cannot be part
        // of one.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string timeWord;
        // Blank and comment-only lines are skipped but already counted, which keeps the line
        // number in an error true to the file.
        if (!(in >> timeWord)) continue;
        char* end = nullptr;
        long long time = std::strtoll(timeWord.c_str(), &end, 10);
        std::string problem;
        // Times are read in 64 bits and checked against the 32-bit range first, so the casts below
        // lose nothing.
        if (end == timeWord.c_str() || *end != 0 || time < 0 || time > 0xFFFFFFFFLL)
            problem = "the time '" + timeWord + "' is not a number of milliseconds";
        else if (static_cast<uint32_t>(time) < lastTime)
            problem = "the time goes backwards";
        else
            problem = parseLine(in, static_cast<uint32_t>(time), script);
        if (!problem.empty()) {
            // `error` may be null when the caller does not want the text.
            if (error) *error = "line " + std::to_string(lineNumber) + ": " + problem;
            return std::nullopt;
        }
        // Answer lines count here too, so events and answers share one rising order of time.
        lastTime = static_cast<uint32_t>(time);
    }
    return script;
}

}  // namespace orv
