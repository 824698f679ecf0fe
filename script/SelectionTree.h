// Cascading selection trees: columns of plates, a child column opening beside a branch.
#pragma once

#include <vector>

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

// For tools that play by themselves: the leaves of the open tree a player can reach
// through its columns (entry indexes, in the order the columns show them), and picking
// one as a click on it would.
std::vector<int> reachableTreeLeaves(Engine& engine);
void pickTreeEntry(Engine& engine, int entry);

}  // namespace orv
