#pragma once

// Symbols of the velubar library are hidden unless marked: the four
// registration functions and the public classes are all it shows.
#if defined(VELUBAR_BUILDING_LIBRARY)
#  define VELUBAR_EXPORT __attribute__((visibility("default")))
#else
#  define VELUBAR_EXPORT
#endif
