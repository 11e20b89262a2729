#pragma once

#include <velubar/Com.h>
#include <velubar/Export.h>

#include <QString>

#include <stdexcept>

namespace velubar {

// Error 380: a property refused the value it was given and kept the one it had.
class VELUBAR_EXPORT PropertyError : public std::runtime_error
{
public:
    static constexpr int Number = 380;
    static constexpr HResult Result = Ctl_E_InvalidPropertyValue;

    PropertyError();

    int number() const { return Number; }
    HResult result() const { return Result; }
    static QString description();
};

} // namespace velubar
