#pragma once

// Rows of the receivables for the tests, written straight into the database
// as the order closings write them: an order of a client, its instalments,
// their settlements.

#include "TestSupport.h"
#include "data/Decimal.h"

#include <QDate>
#include <QDateTime>

namespace testing {

// An amount written as the database takes it: "100", "40.5".
inline data::Decimal reais(const char *texto)
{
    data::Decimal d;
    if (!data::Decimal::parse(QString::fromLatin1(texto), &d))
        qFatal("not an amount: %s", texto);
    return d;
}

inline int insereCliente(const QString &nome)
{
    return insere("insert into cliente (cfantasia) values (?) returning ncodigo", {nome});
}

// A concluded order of the client.
inline int insereOrdem(int cliente)
{
    return insere("insert into ordem (ncliente, ddata, thora, nvalor, ncondicao, nconcluida) "
                  "values (?, current_date, current_time, 0, 1, 1) returning ncodigo",
                  {cliente});
}

// An instalment of the order: npago 0 while open, 1 once settled in full.
inline int insereParcela(int ordem, const QString &parcela, const char *valor, QDate vencimento, int pago = 0)
{
    return insere("insert into conta_receber (nordem, cparcela, nvalor_parcela, npago, dvencimento, nreservado) "
                  "values (?, ?, ?, ?, ?, 0) returning ncodigo",
                  {ordem, parcela, reais(valor), pago, vencimento});
}

// A settlement of the instalment: tipo 'I' full, 'P' partial.
inline int insereBaixa(int conta, const char *valor, const char *tipo, const QDateTime &quando, int forma = 0,
                       const QString &obs = QString())
{
    return insere("insert into baixa_conta_receber (nconta_receber, nvalor_baixa, nforma_pagto, ndesconto, "
                  "nacrescimo, ctipo_baixa, cobs, ddata_baixa) values (?, ?, ?, 0, 0, ?, ?, ?) returning ncodigo",
                  {conta, reais(valor), forma, QString::fromLatin1(tipo), obs, quando});
}

} // namespace testing
