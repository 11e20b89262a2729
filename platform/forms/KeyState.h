#pragma once

namespace forms {

// The states of the keyboard's lock keys, as the status bar shows them.
struct LockKeys
{
    bool caps = false;
    bool num = false;
    bool scroll = false;
    bool known = false; // false where the platform cannot tell
};

LockKeys lockKeys();

} // namespace forms
