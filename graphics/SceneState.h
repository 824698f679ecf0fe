// The state of the scene: the pictures that make it, the character slots and cache, and
// the flags that decide how it is presented.
#pragma once

namespace orv {

struct SceneState {
};

}  // namespace orv
