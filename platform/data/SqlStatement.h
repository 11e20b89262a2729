#pragma once

#include "Value.h"

#include <QList>
#include <QString>

namespace data {

// A statement's text together with the values it binds, in the order of its
// "?" markers. Nothing a user types is ever pasted into the text.
struct SqlStatement
{
    SqlStatement() = default;
    SqlStatement(const QString &t) : text(t) {}
    SqlStatement(const char *t) : text(QString::fromUtf8(t)) {}
    SqlStatement(const QString &t, QList<Value> p) : text(t), params(std::move(p)) {}
    SqlStatement(const char *t, QList<Value> p) : text(QString::fromUtf8(t)), params(std::move(p)) {}

    QString text;
    QList<Value> params;
};

} // namespace data
