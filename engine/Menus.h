// The toolbar and the popup menus.
#pragma once

namespace orv {

struct Engine;

// Shows the right-click menu (PopupMenu3) at (x, y) of the picture area.
void showRightClickMenu(Engine& engine, int x, int y);

}  // namespace orv
