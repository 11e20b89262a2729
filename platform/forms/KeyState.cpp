/*
 * Asks the X server for the keyboard's indicator lights when the program runs on X11, and
 * otherwise returns a default state that counts as unknown.
 */
#include "KeyState.h"

#include <QGuiApplication>

#ifdef HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace forms {

LockKeys lockKeys()
{
    LockKeys k;
#ifdef HAVE_X11
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (Display *display = x11->display()) {
            unsigned int state = 0;
            if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) == Success) {
                k.caps = state & 0x01;
                k.num = state & 0x02;
                k.scroll = state & 0x04;
                // Set only once the query succeeds, so a failed one leaves every field false.
                k.known = true;
            }
        }
    }
#endif
    return k;
}

} // namespace forms
