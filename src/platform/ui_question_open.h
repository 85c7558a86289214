// Whether a message box of the ui seam (platform/ui.h) waits for its answer:
// work that must not run under a question (reading a table again) waits.
#pragma once

namespace ui {

bool insideMsgBox();

}  // namespace ui
