// The dialog owns the window while it is open: input goes to ImGui alone, and a close
// request closes the dialog rather than the game. The model's idle hook keeps running
// between events.
//
// Index of this file:
//   - what the port keeps while a dialog is open
//   - the simple controls (radio groups, combo boxes, sliders, swatches)
//   - lists: header clicks, rows, keys
//   - one-line edit boxes and pictures
//   - pages, the dialog window and its loop
#include "platform/sdl/SettingsDialogWindow.h"

#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/TerminationSignal.h"
#include "platform/TextCodec.h"
#include "platform/Utf8.h"
#include "platform/sdl/ChromeFont.h"
#include "platform/sdl/ImGuiPointer.h"

namespace orv {

namespace {

using Kind = DialogControl::Kind;

constexpr const char* PopupId = "###dialogwindow";
constexpr float TintSliderHeight = 110;
constexpr float SwatchSize = 48;
// Where the dialog's top edge lies, as a share of the picture's height from its top.
constexpr float DialogTop = 0.1f;
// The model's idle hook runs this often at least, well within the engine's 55 ms tick.
constexpr int IdleWaitMs = 10;
// Without events a dialog changes only where an edit box's caret blinks; a frame now and
// then also keeps the picture behind it current.
constexpr Uint64 QuietFrameMs = 1000;
constexpr Uint64 TypingFrameMs = 250;
// One more frame shortly after the last event, for what ImGui settles a frame late.
constexpr Uint64 SettleFrameMs = 30;
constexpr float NarrowColumnWidth = 48;
constexpr int DefaultVisibleRows = 10;
constexpr size_t EditBufferBytes = 512;

// --- What the port keeps while a dialog is open -----------------------------------------

// What the port keeps for a dialog while it is open: the pointer, the size it grew to,
// the textures of its pictures and the text being typed into its edit boxes.
struct DialogFrame {
    SDL_Renderer* renderer = nullptr;
    ImGuiPointer pointer;
    ImVec2 largest{0, 0};
    struct Texture {
        SDL_Texture* texture = nullptr;
        std::vector<uint8_t> bytes;
        int width = 0, height = 0;
    };
    std::map<std::string, Texture> pictures;
    struct Edit {
        std::vector<char> buffer;
        bool active = false;  // the player was typing into it in the last frame
    };
    std::map<std::string, Edit> edits;
    bool followSelection = false;  // the list scrolls to a row the keys selected
    bool textInput = false;        // SDL delivers typed text (and runs the input method)

    ~DialogFrame() {
        for (auto& [name, picture] : pictures)
            if (picture.texture) SDL_DestroyTexture(picture.texture);
    }
};

// --- The simple controls --------------------------------------------------------------

std::string labelOf(const DialogControl& c) { return c.caption + "##" + c.name; }

void changeTo(DialogModel& model, const DialogControl& c, int value) {
    if (value != c.value) model.change(c.name, std::to_string(value));
}

void drawRadio(DialogModel& model, const DialogControl& c) {
    ImGui::TextUnformatted(c.caption.c_str());
    ImGui::Indent();
    for (size_t i = 0; i < c.options.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        const std::string label = c.options[i] + "##" + c.name + std::to_string(i);
        if (ImGui::RadioButton(label.c_str(), c.value == int(i))) changeTo(model, c, int(i));
    }
    ImGui::Unindent();
}

void drawCombo(DialogModel& model, const DialogControl& c) {
    const std::string label = "##" + c.name;
    if (!ImGui::BeginCombo(label.c_str(), c.text.c_str())) return;
    for (const std::string& option : c.options) {
        const bool chosen = option == c.text;
        if (ImGui::Selectable(option.c_str(), chosen) && !chosen) model.change(c.name, option);
        if (chosen) ImGui::SetItemDefaultFocus();
    }
    ImGui::EndCombo();
}

void drawVerticalSlider(DialogModel& model, const DialogControl& c) {
    ImGui::BeginGroup();
    ImGui::TextUnformatted(c.caption.c_str());
    int value = c.value;
    const std::string label = "##" + c.name;
    if (ImGui::VSliderInt(label.c_str(), ImVec2(28, TintSliderHeight), &value, c.minimum, c.maximum, ""))
        changeTo(model, c, value);
    ImGui::EndGroup();
}

void drawSwatch(const DialogControl& c) {
    const ImVec4 colour(float(c.colour & 0xFF) / 255, float((c.colour >> 8) & 0xFF) / 255,
                        float((c.colour >> 16) & 0xFF) / 255, 1);
    const std::string label = "##" + c.name;
    ImGui::ColorButton(label.c_str(), colour, ImGuiColorEditFlags_NoTooltip, ImVec2(SwatchSize, SwatchSize));
}

// --- Lists ----------------------------------------------------------------------------

void drawSortArrow(bool descending) {
    const ImVec2 low = ImGui::GetItemRectMin(), high = ImGui::GetItemRectMax();
    const float size = ImGui::GetFontSize() * 0.3f;
    const float x = high.x - size * 2, y = (low.y + high.y) / 2;
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    if (descending) draw->AddTriangleFilled(ImVec2(x - size, y - size / 2), ImVec2(x + size, y - size / 2), ImVec2(x, y + size / 2), colour);
    else draw->AddTriangleFilled(ImVec2(x - size, y + size / 2), ImVec2(x + size, y + size / 2), ImVec2(x, y - size / 2), colour);
}

// The model decides the order: a click on a header is only reported, and the arrow
// shows the sort the model says it keeps.
void drawListHeader(DialogModel& model, const DialogControl& c) {
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
    for (size_t column = 0; column < c.columns.size(); ++column) {
        ImGui::TableSetColumnIndex(int(column));
        const std::string label = c.columns[column].caption + "##" + c.name + "h" + std::to_string(column);
        ImGui::TableHeader(label.c_str());
        if (ImGui::IsItemClicked()) model.sort(c.name, int(column));
        if (c.sortColumn == int(column)) drawSortArrow(c.sortDescending);
    }
}

void drawListRows(DialogModel& model, const DialogControl& c, DialogFrame& state) {
    for (size_t row = 0; row < c.cells.size(); ++row) {
        ImGui::TableNextRow();
        const bool selected = int(row) == c.value;
        for (size_t column = 0; column < c.columns.size(); ++column) {
            ImGui::TableSetColumnIndex(int(column));
            const std::string& cell = column < c.cells[row].size() ? c.cells[row][column] : std::string();
            if (column != 0) {
                ImGui::TextUnformatted(cell.c_str());
                continue;
            }
            const std::string label = cell + "##" + c.name + "r" + std::to_string(row);
            const ImGuiSelectableFlags flags = ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick;
            if (ImGui::Selectable(label.c_str(), selected, flags)) {
                if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) model.activate(c.name, int(row));
                else if (!selected) model.select(c.name, int(row));
            }
            if (selected && state.followSelection) {
                ImGui::SetScrollHereY();
                state.followSelection = false;
            }
        }
    }
}

// Up and Down move the selection and Enter acts on it while the dialog has the keys and
// no edit box takes them.
void listKeys(DialogModel& model, const DialogControl& c, DialogFrame& state) {
    if (ImGui::GetIO().WantTextInput || c.cells.empty()) return;
    const int last = int(c.cells.size()) - 1;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow))) {
        model.select(c.name, std::clamp(c.value - 1, 0, last));
        state.followSelection = true;
    } else if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_DownArrow))) {
        model.select(c.name, std::clamp(c.value < 0 ? 0 : c.value + 1, 0, last));
        state.followSelection = true;
    } else if (c.value >= 0 && (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                                ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false))) {
        model.activate(c.name, c.value);
    }
}

// A column is as wide as the model asks, and never narrower than its header's caption
// or its widest cell, up to twice what was asked: the port's font is not the one the
// widths were chosen for.
float columnWidth(const DialogControl& list, size_t index) {
    const DialogControl::Column& column = list.columns[index];
    const float asked = column.width > 0 ? float(column.width) : NarrowColumnWidth;
    const float padding = ImGui::GetStyle().CellPadding.x * 2 + ImGui::GetFontSize();
    float widest = ImGui::CalcTextSize(column.caption.c_str()).x;
    for (const std::vector<std::string>& row : list.cells)
        if (index < row.size()) widest = std::max(widest, ImGui::CalcTextSize(row[index].c_str()).x);
    return std::clamp(widest + padding, asked, asked * 2);
}

void drawList(DialogModel& model, const DialogControl& c, DialogFrame& state) {
    if (c.columns.empty()) return;
    std::vector<float> widths;
    float width = ImGui::GetStyle().ScrollbarSize + 2;
    for (size_t column = 0; column < c.columns.size(); ++column) width += widths.emplace_back(columnWidth(c, column));
    const int rows = c.visibleRows > 0 ? c.visibleRows : DefaultVisibleRows;
    const float height = ImGui::GetFrameHeight() * float(rows + 1);
    const ImGuiTableFlags flags = ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY |
                                  ImGuiTableFlags_SizingFixedFit;
    const std::string id = "##" + c.name;
    if (!ImGui::BeginTable(id.c_str(), int(c.columns.size()), flags, ImVec2(width, height))) return;
    ImGui::TableSetupScrollFreeze(0, 1);
    for (size_t column = 0; column < c.columns.size(); ++column)
        ImGui::TableSetupColumn(c.columns[column].caption.c_str(), ImGuiTableColumnFlags_WidthFixed, widths[column]);
    drawListHeader(model, c);
    drawListRows(model, c, state);
    ImGui::EndTable();
    listKeys(model, c, state);
}

// --- Edit boxes and pictures ----------------------------------------------------------

// Characters Shift-JIS cannot hold, and half-width katakana, never reach the text; the
// byte limit is kept at a character boundary.
int editFilter(ImGuiInputTextCallbackData* data) {
    const int maximum = *static_cast<const int*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) return shiftJisTypable(data->EventChar) ? 0 : 1;
    const std::string typed(data->Buf, size_t(data->BufTextLen));
    const std::string kept = fitToShiftJis(typed, size_t(maximum));
    if (kept != typed) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, kept.c_str());
    }
    return 0;
}

void drawEdit(DialogModel& model, const DialogControl& c, DialogFrame& state) {
    DialogFrame::Edit& edit = state.edits[c.name];
    std::vector<char>& buffer = edit.buffer;
    const std::string label = "##" + c.name;
    // While the player types, ImGui holds the text; otherwise the model's text is shown.
    if (!edit.active || buffer.empty()) {
        buffer.assign(EditBufferBytes, 0);
        std::copy_n(c.text.begin(), std::min(c.text.size(), EditBufferBytes - 1), buffer.begin());
    }
    int maximum = c.maximum > 0 ? c.maximum : int(EditBufferBytes - 1);
    ImGui::SetNextItemWidth(std::max(200.0f, ImGui::GetFontSize() * float(maximum) / 2 + 16));
    const ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackCharFilter | ImGuiInputTextFlags_CallbackEdit;
    if (ImGui::InputText(label.c_str(), buffer.data(), buffer.size(), flags, editFilter, &maximum))
        model.change(c.name, buffer.data());
    edit.active = ImGui::IsItemActive();
}

void drawPicture(const DialogControl& c, DialogFrame& state) {
    const DialogControl::Pixels& p = c.picture;
    const ImVec2 size(float(p.width), float(p.height));
    DialogFrame::Texture& shown = state.pictures[c.name];
    const bool whole = p.width > 0 && p.height > 0 && p.bytes.size() == size_t(p.width) * p.height * 3;
    if (whole && (shown.bytes != p.bytes || shown.width != p.width || shown.height != p.height)) {
        if (shown.texture) SDL_DestroyTexture(shown.texture);
        shown.texture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
        if (shown.texture) SDL_UpdateTexture(shown.texture, nullptr, p.bytes.data(), p.width * 3);
        shown.bytes = p.bytes;
        shown.width = p.width;
        shown.height = p.height;
    }
    if (whole && shown.texture) {
        ImGui::Image(static_cast<ImTextureID>(shown.texture), size);
        return;
    }
    // An empty picture is a blank frame of its size.
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    ImGui::Dummy(size);
    ImGui::GetWindowDrawList()->AddRect(corner, ImVec2(corner.x + size.x, corner.y + size.y), ImGui::GetColorU32(ImGuiCol_Border));
}

// --- Pages, the dialog window and its loop ---------------------------------------------

void drawControl(DialogModel& model, const DialogControl& c, DialogFrame& state) {
    switch (c.kind) {
    case Kind::Group:
        ImGui::Spacing();
        ImGui::TextDisabled("%s", c.caption.c_str());
        ImGui::Separator();
        break;
    case Kind::Label: ImGui::TextUnformatted(c.caption.c_str()); break;
    case Kind::CheckBox: {
        bool on = c.value != 0;
        if (ImGui::Checkbox(labelOf(c).c_str(), &on)) changeTo(model, c, on ? 1 : 0);
        break;
    }
    case Kind::Radio: drawRadio(model, c); break;
    case Kind::Slider: {
        int value = c.value;
        ImGui::SetNextItemWidth(200);
        if (ImGui::SliderInt(labelOf(c).c_str(), &value, c.minimum, c.maximum)) changeTo(model, c, value);
        break;
    }
    case Kind::VerticalSlider: drawVerticalSlider(model, c); break;
    case Kind::SpinBox: {
        int value = c.value;
        ImGui::SetNextItemWidth(110);
        if (ImGui::InputInt(labelOf(c).c_str(), &value)) changeTo(model, c, value);
        break;
    }
    case Kind::Combo: drawCombo(model, c); break;
    case Kind::Button:
        if (ImGui::Button(labelOf(c).c_str())) model.press(c.name);
        break;
    case Kind::ColourSample: drawSwatch(c); break;
    case Kind::List: drawList(model, c, state); break;
    case Kind::TextEdit: drawEdit(model, c, state); break;
    case Kind::Picture: drawPicture(c, state); break;
    }
}

void drawControls(DialogModel& model, const DialogPage& page, DialogFrame& state) {
    for (const DialogControl& c : page.controls) {
        if (!c.visible) continue;
        if (c.sameLine) ImGui::SameLine();
        ImGui::BeginDisabled(!c.enabled);
        drawControl(model, c, state);
        ImGui::EndDisabled();
    }
}

void drawPages(DialogModel& model, bool selectModelPage, DialogFrame& state) {
    const std::vector<DialogPage> pages = model.pages();
    // A dialog of one page has no tabs to choose from.
    if (pages.size() == 1) return drawControls(model, pages[0], state);
    if (!ImGui::BeginTabBar("##pages")) return;
    for (size_t i = 0; i < pages.size(); ++i) {
        // The page the model opens on is chosen once; afterwards the player's tab wins.
        const ImGuiTabItemFlags flags = selectModelPage && int(i) == model.currentPage() ? ImGuiTabItemFlags_SetSelected : 0;
        if (!ImGui::BeginTabItem(pages[i].caption.c_str(), nullptr, flags)) continue;
        if (!selectModelPage && int(i) != model.currentPage()) model.showPage(int(i));
        drawControls(model, pages[i], state);
        ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
}

// The dialog hangs from a fixed top, and `largest` is the size of the largest page shown
// so far, which it never shrinks below again: its tabs stay where the player clicked
// them, whichever page is taller.
void drawDialog(DialogModel& model, const Rect& picture, bool opening, DialogFrame& state) {
    ImVec2& largest = state.largest;
    const std::string title = model.title() + PopupId;
    if (opening || !ImGui::IsPopupOpen(PopupId)) ImGui::OpenPopup(title.c_str());
    ImGui::SetNextWindowPos(ImVec2(picture.x + picture.width / 2.0f, picture.y + picture.height * DialogTop),
                            ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    const ImVec2 most(float(picture.width), float(picture.height));
    const ImVec2 least(std::min(std::max(float(model.width()), largest.x), most.x),
                       std::min(std::max(float(model.height()), largest.y), most.y));
    ImGui::SetNextWindowSizeConstraints(least, most);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove
                                   | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse;
    if (!ImGui::BeginPopupModal(title.c_str(), nullptr, flags)) return;
    drawPages(model, opening, state);
    ImGui::Separator();
    // A dialog without a close caption has no close button, and Escape does not close it.
    const bool closable = !model.closeCaption().empty();
    if (closable && ImGui::Button(model.closeCaption().c_str(), ImVec2(88, 0))) model.close();
    // Escape closes the dialog as its close button does, unless it ends typing.
    if (closable && !ImGui::GetIO().WantTextInput && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        model.close();
    // Measured after the first frame only: the auto-sized window is still empty in it.
    if (!opening) {
        const ImVec2 size = ImGui::GetWindowSize();
        largest = ImVec2(std::max(largest.x, size.x), std::max(largest.y, size.y));
    }
    ImGui::EndPopup();
}

void frame(SDL_Renderer* renderer, const Rect& picture, DialogModel& model, const DialogWindowHooks& hooks,
           DialogFrame& state, bool opening) {
    if (hooks.drawBackground) hooks.drawBackground();
    ensureGlyphs(model);
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    state.pointer.apply();
    ImGui::NewFrame();
    if (hooks.drawChrome) hooks.drawChrome();
    drawDialog(model, picture, opening, state);
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderPresent(renderer);
    // The game reads keys, not text; typed text, and the input method with it, is on
    // only while an edit box takes it.
    const bool wanted = ImGui::GetIO().WantTextInput;
    if (wanted != state.textInput) {
        if (wanted) SDL_StartTextInput();
        else SDL_StopTextInput();
        state.textInput = wanted;
    }
}

bool isCloseRequest(const SDL_Event& event) {
    return event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

}  // namespace

void runDialogWindow(SDL_Renderer* renderer, const Rect& picture, DialogModel& model, const DialogWindowHooks& hooks) {
    // An auto-sized window is measured in its first frame and shown in the second.
    DialogFrame state;
    state.renderer = renderer;
    // The game reads keys with text input off; the dialog's edit boxes need it on, or
    // nothing typed reaches them.
    SDL_StartTextInput();
    frame(renderer, picture, model, hooks, state, true);
    frame(renderer, picture, model, hooks, state, true);
    Uint64 lastFrame = SDL_GetTicks64();
    bool settling = false;
    while (!model.closed()) {
        SDL_Event event;
        const bool arrived = SDL_WaitEventTimeout(&event, IdleWaitMs) != 0;
        if (arrived) {
            if (isCloseRequest(event)) model.close();
            else if (event.type == SDL_WINDOWEVENT && hooks.windowEvent) hooks.windowEvent(event.window);
            ImGui_ImplSDL2_ProcessEvent(&event);
            state.pointer.see(event);
        }
        model.idle();
        // A run being terminated closes the dialog as its close button would.
        if (terminationRequested()) model.close();
        // Every event gets a frame of its own, so that a press and its release fall in
        // different frames, as ImGui needs to see a click.
        const Uint64 since = SDL_GetTicks64() - lastFrame;
        if (arrived || (settling && since >= SettleFrameMs) ||
            since >= (state.textInput ? TypingFrameMs : QuietFrameMs)) {
            settling = arrived;
            frame(renderer, picture, model, hooks, state, false);
            lastFrame = SDL_GetTicks64();
        }
    }
    if (state.textInput) SDL_StopTextInput();
    ImGui::GetIO().ClearInputKeys();
}

}  // namespace orv
