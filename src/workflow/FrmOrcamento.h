#pragma once

#include "JanelaDocumento.h"

// The quote: the work the shop prices for a client before doing it. Its
// client, payment condition and notes, and its items, each a machine of the
// client, the service and its price (always above zero), with the total of
// the prices and the mark "Aprovado". A new quote's header row is inserted as
// the window opens, owned by client 1, and deleted when the window is left
// without saving.
//
// Saving an approved quote offers to turn it into a service order for one
// technician: one order with the quote's client, condition, notes and total,
// dated today, and a copy of every quote item carrying that technician. The
// order and its items are written together or not at all; the quote's save
// stands either way. Nothing links the quote to its orders, so every later
// save of the approved quote offers the conversion again.
class FrmOrcamento : public JanelaDocumento
{
    Q_OBJECT
public:
    FrmOrcamento();

    bool binclusao = false;   // true: a new quote; false: the quote nCodigoOrcamento
    int nCodigoOrcamento = 0;

    // "&Gravar": completes the header, offers the conversion of an approved
    // quote, then prepares the next new quote or closes.
    void Command5_Click();

protected:
    bool novoDocumento() const override { return binclusao; }
    int codigoDocumento() const override { return nCodigoOrcamento; }
    bool confereItem() override;
    void formLoad() override;

private:
    // The service order made from the quote just saved, for a technician chosen now.
    void gera_ordem(int cliente, int condicao, const QString &obs, const data::Decimal &total);
};
