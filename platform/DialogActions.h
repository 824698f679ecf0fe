// Driving a DialogModel without a window: the actions of the input file's `dialog`
// lines and the keys a player presses in a dialog. Every port without a window, and the
// tests, go through these, so a dialog reads the same actions whatever shows it.
#pragma once

#include <string>
#include <string_view>

#include "platform/DialogModel.h"
#include "platform/Platform.h"

namespace orv {

// Performs one action on `model`: "press NAME", "set NAME VALUE" (VALUE is the rest of
// the line and may be empty), "page N", "select N", "open N", "sort C" or "close"; verbs
// in any case. NAME is a control's name or its caption as shown (not a label's); the close button
// answers to its caption too. The unnamed edit boxes and lists answer to "Edit1",
// "Edit2", ... and "List1", ... in the order of the pages. "select", "open" and "sort"
// act on the first list of the page shown. A disabled control takes no action. Returns
// false when the action is not understood or names no control.
bool performDialogAction(DialogModel& model, std::string_view action);

// A key pressed while the dialog has the input: Escape closes it as its close button
// does; Up and Down move the selection of the page's first list by one row; Enter acts
// on that list's selected row as a double click does. Returns false for other keys.
bool performDialogKey(DialogModel& model, Key key);

// The control named `name` by name, caption or its unnamed name ("Edit1", "List1"), or
// "" when none is. The name returned is the one the model's calls take.
std::string findDialogControl(const DialogModel& model, std::string_view name);

}  // namespace orv
