#pragma once

// The frame a window manager puts around the window, known before the
// window is first shown, so that the outer size can be centred.

#include <QMargins>

#include <functional>

class QWidget;

namespace tolvane {

// How long a window manager that offers to tell its frame may take to do so.
inline constexpr int FrameExtentsWaitMs = 250;

// Calls `done` with the frame (left, top, right, bottom, in the window's
// pixels) that the window manager will give `window`, a created but hidden
// top-level window. Under X11 with a manager that estimates frames
// (_NET_REQUEST_FRAME_EXTENTS) the answer comes from the event loop, or no
// frame after FrameExtentsWaitMs; everywhere else at once, with the frame the
// native window reports (Windows knows it from the window's style).
void whenFrameExtentsKnown(QWidget* window, std::function<void(const QMargins&)> done);

} // namespace tolvane
