#pragma once

#include <Qt>

class QKeyEvent;

namespace velubar {

// The numbers a Windows control passes with its key and mouse events.

// The virtual-key code of the key (US layout for the punctuation keys), or 0
// when the key has none.
short windowsKeyCode(const QKeyEvent *event);
// 1 Shift, 2 Ctrl, 4 Alt.
short windowsShiftState(Qt::KeyboardModifiers modifiers);
// 1 left, 2 right, 4 middle; 0 for other buttons.
short windowsButton(Qt::MouseButton button);
short windowsButtons(Qt::MouseButtons buttons);

} // namespace velubar
