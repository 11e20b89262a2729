/*
 * Gives a refused property value one fixed message, in what() and description() alike.
 */
#include <velubar/PropertyError.h>

namespace velubar {

PropertyError::PropertyError() : std::runtime_error("Invalid property value") {}

QString PropertyError::description()
{
    return QStringLiteral("Invalid property value");
}

} // namespace velubar
