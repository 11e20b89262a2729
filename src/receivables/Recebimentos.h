#pragma once

// What the receivables windows share: the settlement row with its kinds and
// forms of payment, amounts shown as money, their message box, and the look
// of the boxes that carry an amount to be seen at once (an instalment's open
// amount, a list's total).

#include "data/Decimal.h"

#include <QDateTime>
#include <QStringList>

namespace data {
class Recordset;
}

namespace forms {
class Form;
}

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The forms of payment, in the order of their stored position (0 to 4).
QStringList formas_pagamento();

// A box that shows an amount to be seen at once: yellow background, bold.
void destaca(QLineEdit *caixa);

// The whole text of the box is selected whenever it gets the focus, so that
// what is typed replaces it.
void seleciona_ao_focar(QLineEdit *caixa);

// A note of several lines that holds at most `tamanho` characters: what is
// typed or pasted beyond that is cut off.
void limita_tamanho(QPlainTextEdit *caixa, int tamanho);

// The note of a payment: several lines with a vertical scroll bar, Tab moving
// on, at most `tamanho` characters.
QPlainTextEdit *cria_nota(QWidget *janela, const QString &nome, int tamanho);

// The amount of a payment: required (tag "*"), at most `tamanho` characters,
// highlighted, all selected when entered, only digits and "," typed, and
// rewritten as money when left (what is no amount becomes zero).
QLineEdit *cria_caixa_valor(forms::Form &form, QWidget *janela, const QString &nome, int tamanho);

// The kinds of settlement, as ctipo_baixa stores them.
inline constexpr QChar BaixaIntegral = u'I'; // settled in full: the instalment was closed with it
inline constexpr QChar BaixaParcial = u'P';

// Writes one settlement of the instalment `conta`: the amount received, the
// form of payment's position, its kind, a note and when it was received.
// Discount and surcharge are written 0. Runs on the program's connection, in
// the transaction that is open there, if any; a refused insert throws.
void insere_baixa(int conta, data::Decimal valor, int forma, QChar tipo, const QString &obs, const QDateTime &quando);
