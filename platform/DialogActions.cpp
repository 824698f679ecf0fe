/*
 * Turns a line of text or a key press into calls on a DialogModel. An action line is split into a
 * verb and the rest; close, press and set are handled first because they take no bare number, and
 * the remaining verbs share one number parse. Control names go through findDialogControl, which
 * yields the name the model's calls take. No state is kept here: the pages are fetched from the
 * model for each request, so every decision rests on the controls as they stand then.
 */
#include "platform/DialogActions.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace orv {
namespace {

using Kind = DialogControl::Kind;

// The result is a view into `text` and lives no longer than it. Line ends are dropped only at the
// tail, so "3\r\n" still parses as a number.
std::string_view trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

// Only the one blank after the word is consumed: "set Edit1  a" gives "set", then "Edit1", and
// leaves " a". Trimming first also takes blanks and line ends off the tail of the whole rest.
std::string_view nextWord(std::string_view& rest) {
    rest = trimmed(rest);
    const size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return word;
}

// The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
// The casts keep UTF-8 bytes from reaching std::tolower as negative values, which is undefined.
bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The whole text must be one decimal number that fits an int: "12x" stops short of the end, "+3"
// is not accepted by from_chars, and an overflow reports an error.
bool parseNumber(std::string_view text, int& number) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The name a control the model leaves unnamed answers to: its kind's word and its place
// among the controls of that kind, from 1.
std::string unnamedName(Kind kind, int place) {
    return (kind == Kind::List ? "List" : "Edit") + std::to_string(place);
}

// The pointer returned points into `pages`, so the caller must keep that vector alive while using
// it.
const DialogControl* firstList(const std::vector<DialogPage>& pages, int page) {
    if (page < 0 || page >= int(pages.size())) return nullptr;
    for (const DialogControl& c : pages[page].controls)
        if (c.kind == Kind::List) return &c;
    return nullptr;
}

// A greyed control takes no input, from automation no more than from the pointer.
bool enabled(const DialogModel& model, const std::string& name) {
    for (const DialogPage& page : model.pages())
        for (const DialogControl& c : page.controls)
            if (c.name == name) return c.enabled;
    return false;
}

}  // namespace

// The passes run in order of precedence over all pages: an exact name on the last page wins over a
// caption on the first, and both win over a counted name such as "List1".
std::string findDialogControl(const DialogModel& model, std::string_view name) {
    const std::vector<DialogPage> pages = model.pages();
    for (const DialogPage& page : pages)
        for (const DialogControl& c : page.controls)
            if (c.name == name) return c.name;
    // Headings and labels take no action, and may repeat a button's caption.
    for (const DialogPage& page : pages)
        for (const DialogControl& c : page.controls)
            if (c.kind != Kind::Label && c.kind != Kind::Group && !c.caption.empty() && c.caption == name) return c.name;
    // The counts run on across pages and include controls that have names of their own. With one
    // edit box on the first page and two on the second, "edit3" is the last of them.
    int lists = 0, edits = 0;
    for (const DialogPage& page : pages)
        for (const DialogControl& c : page.controls) {
            if (c.kind == Kind::List && sameWord(unnamedName(Kind::List, ++lists), name)) return c.name;
            if (c.kind == Kind::TextEdit && sameWord(unnamedName(Kind::TextEdit, ++edits), name)) return c.name;
        }
    return {};
}

bool performDialogAction(DialogModel& model, std::string_view action) {
    std::string_view rest = action;
    const std::string_view verb = nextWord(rest);
    if (sameWord(verb, "close")) {
        model.close();
        return true;
    }
    if (sameWord(verb, "press")) {
        // A caption may hold spaces: the name is the rest of the line.
        const std::string_view name = trimmed(rest);
        const std::string control = findDialogControl(model, name);
        if (!control.empty()) {
            // A disabled control still counts as understood, so the action returns true without a
            // press.
            if (enabled(model, control)) model.press(control);
        }
        else if (!name.empty() && (name == model.closeCaption() || sameWord(name, "close"))) model.close();
        else return false;
        return true;
    }
    if (sameWord(verb, "set")) {
        // The name ends at the first blank here, since everything after it belongs to the value.
        const std::string control = findDialogControl(model, nextWord(rest));
        if (control.empty()) return false;
        if (!enabled(model, control)) return true;
        // The value is the rest of the line as typed, spaces inside it included.
        const size_t start = rest.find_first_not_of(' ');
        model.change(control, start == std::string_view::npos ? std::string_view{} : rest.substr(start));
        return true;
    }
    // An unknown verb fails here when no number follows it, or else at the end of the chain below.
    int number = 0;
    if (!parseNumber(trimmed(rest), number)) return false;
    if (sameWord(verb, "page")) {
        model.showPage(number);
        return true;
    }
    const std::vector<DialogPage> pages = model.pages();
    const DialogControl* list = firstList(pages, model.currentPage());
    if (!list) return false;
    const std::string name = list->name;
    if (sameWord(verb, "select")) model.select(name, number);
    else if (sameWord(verb, "open")) model.activate(name, number);
    else if (sameWord(verb, "sort")) model.sort(name, number);
    else return false;
    return true;
}

bool performDialogKey(DialogModel& model, Key key) {
    if (key == Key::Escape) {
        // A dialog without a close button is not closed by Escape either.
        if (!model.closeCaption().empty()) model.close();
        return true;
    }
    if (key != Key::Up && key != Key::Down && key != Key::Enter) return false;
    const std::vector<DialogPage> pages = model.pages();
    const DialogControl* list = firstList(pages, model.currentPage());
    // True means the key was taken, even where there is no list or row for it to act on.
    if (!list || list->cells.empty()) return true;
    const std::string name = list->name;
    const int rows = int(list->cells.size());
    const int selected = list->value;
    if (key == Key::Enter) {
        if (selected >= 0) model.activate(name, selected);
    } else {
        const int step = key == Key::Up ? -1 : 1;
        // With three rows, Down on row 2 gives 3 and is clamped back to 2. With nothing selected
        // (-1), either arrow selects row 0.
        model.select(name, std::clamp(selected < 0 ? 0 : selected + step, 0, rows - 1));
    }
    return true;
}

}  // namespace orv
