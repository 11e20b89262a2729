#pragma once

#include <cstdint>

namespace velubar {

// One entry of a control's member table: what a type library would tell a
// host about a property, method or event.
struct Member
{
    enum Kind { Property, Method, Event };

    const char *name;
    Kind kind;
    std::int32_t dispid;
    const char *helpString;
};

constexpr std::int32_t DispidFont = -512;
constexpr std::int32_t DispidAboutBox = -552;

} // namespace velubar
