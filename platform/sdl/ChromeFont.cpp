#include "platform/sdl/ChromeFont.h"

#include <imgui.h>
#include <backends/imgui_impl_sdlrenderer.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "platform/FontCatalog.h"
#include "platform/Utf8.h"

namespace orv {

namespace {

constexpr float FontPixels = 15;

// What any chrome text may use before it is known: the ASCII letters, the buttons of the
// message boxes, and the marks of ImGui's own drawing and of the dialogs' notes.
constexpr std::string_view SharedText =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    "キャンセル…※\uFFFD";

struct ChromeFontState {
    bool japanese = false;
    std::string file;
    int index = 0;
    std::set<ImWchar> characters;
    ImVector<ImWchar> ranges;  // must outlive the atlas's build
};

ChromeFontState& state()
{
    static ChromeFontState font;
    return font;
}

// True when `utf8` held a character the atlas lacks.
bool addCharacters(std::string_view utf8)
{
    bool added = false;
    for (char32_t c : decodeUtf8(utf8))
        if (c >= 0x20 && c <= 0xFFFF)
            added |= state().characters.insert(static_cast<ImWchar>(c)).second;
    return added;
}

bool buildAtlas()
{
    ChromeFontState& font = state();
    ImFontGlyphRangesBuilder builder;
    for (ImWchar c : font.characters)
        builder.AddChar(c);
    font.ranges.clear();
    builder.BuildRanges(&font.ranges);
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    ImFontConfig config;
    config.FontNo = font.index;
    if (!atlas.AddFontFromFileTTF(font.file.c_str(), FontPixels, &config, font.ranges.Data))
        return false;
    atlas.Build();
    // The face file's bytes (megabytes) are read again for the next build.
    atlas.ClearInputData();
    return true;
}

void collectText(const DialogModel& model, std::string& text)
{
    text += model.title();
    text += model.closeCaption();
    for (const DialogPage& page : model.pages()) {
        text += page.caption;
        for (const DialogControl& control : page.controls) {
            text += control.caption;
            text += control.text;
            for (const std::string& option : control.options)
                text += option;
            for (const DialogControl::Column& column : control.columns)
                text += column.caption;
            for (const std::vector<std::string>& row : control.cells)
                for (const std::string& cell : row)
                    text += cell;
        }
    }
}

}  // namespace

bool loadChromeFont()
{
    ChromeFontState& font = state();
    const std::optional<FontChoice> choice = chooseFont("IPAGothic", false);
    if (choice && choice->japanese) {
        font.file = choice->file;
        font.index = choice->index;
        addCharacters(SharedText);
        if (buildAtlas()) {
            font.japanese = true;
            return true;
        }
    }
    std::fprintf(stderr, "chrome: no Japanese font, captions will not show\n");
    ImGui::GetIO().Fonts->Clear();
    ImGui::GetIO().Fonts->AddFontDefault();
    return false;
}

void forgetChromeFont()
{
    // Field by field: assigning an empty ImVector hands memcpy a null pointer.
    ChromeFontState& font = state();
    font.japanese = false;
    font.file.clear();
    font.index = 0;
    font.characters.clear();
    font.ranges.clear();
}

void ensureGlyphs(std::string_view utf8)
{
    if (!state().japanese || !addCharacters(utf8))
        return;
    if (!buildAtlas()) {
        std::fprintf(stderr, "chrome: the font could not be read again\n");
        return;
    }
    // The renderer's copy is made again from the new atlas at the next frame.
    if (ImGui::GetIO().BackendRendererUserData)
        ImGui_ImplSDLRenderer_DestroyFontsTexture();
}

void ensureGlyphs(const DialogModel& model)
{
    std::string text;
    collectText(model, text);
    ensureGlyphs(text);
}

}  // namespace orv
