#pragma once

// The program's regional formats: Brazilian Portuguese, whatever the machine's
// own settings are. Every rule of the program that reads or writes a date, a
// number or an amount of money takes it from here.
//
//   date      dd/mm/yyyy                 "12/03/2013"
//   number    decimal comma, "." groups  "1.234,5"
//   currency  "R$ ", two decimals        "R$ 1.234,50", "-R$ 0,50"

#include "data/Decimal.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

class QCoreApplication;

namespace regional {

// Makes Brazilian Portuguese the program's regional settings: the default
// QLocale of the widgets, and Qt's own translation, so that the standard
// buttons read "Sim", "Não", "OK", "Cancelar".
void install(QCoreApplication &app);

// The locale the program works in (pt_BR), whatever QLocale's default is.
QLocale locale();

// Whether the text reads as a date: day, month and year separated by "/", "-"
// or "."; the year with four digits, or with one or two (00-29 are 2000-2029,
// 30-99 are 1930-1999), or left out (the current year); also yyyy-mm-dd.
// Blanks around the text are ignored. `date` receives the date when it reads.
bool readsAsDate(const QString &text, QDate *date = nullptr);

// Whether the text reads as a number: an optional sign, the currency symbol
// "R$" (before or after the sign), digits with the decimal comma, and "."
// between groups of three digits in the whole part ("1.234.567,8", not
// "1.23"). Blanks around the text and after the symbol are ignored. Any number
// of digits is allowed.
bool readsAsNumber(const QString &text);

// Whether the text reads as an amount of money: a number as above that fits
// the program's exact decimal. `value` receives it, rounded half away from
// zero to the decimal's four places.
bool readsAsCurrency(const QString &text, data::Decimal *value = nullptr);

// The currency text of an amount, rounded to two decimals: "R$ 1.234,50";
// a negative amount has the sign first: "-R$ 1.234,50". The blank after the
// symbol is an ordinary space, so the text reads back as it is shown.
QString currency(data::Decimal value);

// The amount without currency symbol or group separators, with the decimal
// comma, at most `maxPlaces` decimals and no trailing zeros: "1234,5", "10".
QString number(data::Decimal value, int maxPlaces = data::Decimal::Scale);

// The short date text: dd/mm/yyyy; an invalid date gives the empty text.
QString shortDate(QDate date);

// The long time text: hh:mm:ss, 24 hours; an invalid time gives the empty text.
QString longTime(QTime time);

} // namespace regional
