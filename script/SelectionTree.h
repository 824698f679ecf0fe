// Cascading selection trees: columns of plates, a child column opening beside a branch.
#pragma once

namespace orv {

struct Engine;

// Reads the trees from the auxiliary script "seltree" and the plates from "sys_tree",
// once at start-up; later calls change nothing.
void loadSelectionTrees(Engine& engine);
// `seltree N`: opens tree N of those read at start-up with its first level laid out.
void openSelectionTree(Engine& engine, const char* argument);
void hoverSelectionTree(Engine& engine, int x, int y);
// A left click with a leaf under the pointer calls the leaf's script.
void pickTreeLeaf(Engine& engine);

}  // namespace orv
