#pragma once

#include <QString>

namespace velubar::server {

// The library's title, as its About box and messages show it.
QString title();
// The library file this code was loaded from.
QString libraryFile();

// Live controls and host locks, for DllCanUnloadNow.
void instanceCreated();
void instanceDestroyed();

} // namespace velubar::server
