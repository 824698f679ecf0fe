// The picture viewer: entered by the `viewer` command with a view name, left by a view's
// EXIT to the script that opened it. While it runs the engine is in ModeViewer; a scene
// replayed from it runs in the script mode with ReplayOrigin 1 and comes back to the
// page it left (screens/Screens.h has the entry points the engine calls).
#pragma once

#include <string_view>

namespace orv {

struct Engine;

// Opens the view; false, changing nothing, when the definition has no such view.
bool openView(Engine& engine, std::string_view name);
void drawViewPage(Engine& engine);
// The item under (x, y) on the current page (HoverItem numbering; 0 none).
int viewerHitTest(const Engine& engine, int x, int y);
// The completion figure's digits and where each goes: 100 % when all are seen.
struct CompletionDigit {
    int digit, x;
};
int completionDigits(int seen, int total, CompletionDigit out[3]);

}  // namespace orv
