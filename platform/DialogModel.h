// A modal dialog as a port shows it: the engine keeps the dialog's logic, a port only
// draws pages of controls and hands back what the player changed or pressed. The SDL
// port draws it with Dear ImGui; the headless port has no window, and automation drives
// the same model through the input file's `dialog` lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

struct DialogControl {
    enum class Kind {
        Group,           // a heading; the controls after it belong to it
        Label,           // static text, may span lines
        CheckBox,        // value 0 or 1
        Radio,           // value: the index into `options`
        Slider,          // value in minimum..maximum
        VerticalSlider,  // the same, drawn upright
        SpinBox,         // value in minimum..maximum, typed or stepped
        Combo,           // `text` is the entry shown; `options` the list to pick from
        Button,
        ColourSample,    // `colour` shown as a swatch
        List,            // rows of `cells` under `columns`; value: the selected row shown (-1 none)
        TextEdit,        // one line of `text` (UTF-8); `maximum`: the most Shift-JIS bytes it holds
        Picture,         // `picture` shown at its own size; empty shows a blank frame of that size
    };
    Kind kind = Kind::Label;
    std::string name;     // what change and press name; unique within the dialog
    std::string caption;  // UTF-8
    std::vector<std::string> options;  // UTF-8
    int value = 0;
    int minimum = 0;
    int maximum = 1;
    std::string text;     // UTF-8
    uint32_t colour = 0;  // red in the low byte
    bool visible = true;  // hidden controls exist and keep their values, but are not drawn
    bool enabled = true;  // disabled controls are drawn greyed and take no input
    bool sameLine = false;  // placed beside the previous control

    // List: the column headers and widths (pixels; 0 lets the port choose), the rows in
    // the order shown, each with one UTF-8 cell a column, and the column the rows are
    // sorted by (-1: the model's own order) with its direction.
    struct Column {
        std::string caption;
        int width = 0;
    };
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> cells;
    int sortColumn = -1;
    bool sortDescending = false;
    int visibleRows = 0;  // the list's height in rows (0: the port chooses)

    // Picture: 24-bit pixels, blue, green, red, rows from the top; the model owns them.
    struct Pixels {
        std::vector<uint8_t> bytes;
        int width = 0;
        int height = 0;
    };
    Pixels picture;
};

// A control of `kind` with its name and caption; the rest as a new control has it.
inline DialogControl dialogControl(DialogControl::Kind kind, std::string name, std::string caption = {}) {
    DialogControl c;
    c.kind = kind;
    c.name = std::move(name);
    c.caption = std::move(caption);
    return c;
}

struct DialogPage {
    std::string caption;  // UTF-8
    std::vector<DialogControl> controls;
};

class DialogModel {
public:
    virtual ~DialogModel() = default;

    virtual std::string title() const = 0;
    // The client area the dialog asks for, in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The pages with every control as it stands now.
    virtual std::vector<DialogPage> pages() const = 0;
    virtual int currentPage() const = 0;
    virtual void showPage(int index) = 0;
    // The caption of the button on every page that closes the dialog.
    virtual std::string closeCaption() const = 0;

    // A control's new value: a number as decimal text, or a combo box's entry (UTF-8).
    virtual void change(std::string_view name, std::string_view value) = 0;
    virtual void press(std::string_view name) = 0;
    // A list's row (counted from 0 in the order shown) became selected; `activate` is a
    // double click on it, or Enter while the list has the focus; `sort` a click on the
    // header of column `column`. Models without lists ignore them.
    virtual void select(std::string_view name, int row) {}
    virtual void activate(std::string_view name, int row) {}
    virtual void sort(std::string_view name, int column) {}
    virtual void close() = 0;
    virtual bool closed() const = 0;

    // Called by a port that shows the dialog in a loop of its own, at least every 20 ms
    // while the dialog is open, so that what runs on time behind it keeps running. It
    // must not draw into the window. Ports that leave the dialog to the engine's own
    // loop never call it.
    virtual void idle() {}
};

}  // namespace orv
