#pragma once

#include <QString>
#include <QStringView>

namespace velubar {

// Text between double quotes in velubar's files (settings and registry
// store): backslash, quote, line breaks and tab escaped with a backslash,
// other control characters as \uXXXX.
QString quoteText(const QString &text);
// Reads a quoted text at the start of s; *rest gets what follows it.
bool unquoteText(QStringView s, QString *text, QStringView *rest);

} // namespace velubar
