#pragma once

#include "JanelaDocumento.h"

class QCheckBox;

namespace forms {
class DatePicker;
}

// The service order: its client, payment condition, observation, date and
// warranty mark, and its items, each a machine of the client, the technician
// who does the work, the service and its price, with the order's total. A new
// order's header row is inserted as the window opens, owned by client 1, and
// deleted when the window is left without saving. On a warranty order every
// item is free of charge; on any other no item is.
//
// "&Gravar" throws away the order's instalments and completes its row, in one
// transaction; a concluded order then goes to its closing, in cash for
// condition 1 (FrmPagamentoDaVenda) and on credit for any other
// (FrmFechamentoVendaPrazo), and is offered for printing once the window is
// ready for the next order (or closed, for an existing order).
class FrmOrdem : public JanelaDocumento
{
    Q_OBJECT
public:
    FrmOrdem();

    bool binclusao = false; // true: a new order; false: the order nCodigoordem
    int nCodigoordem = 0;

    // "&Gravar".
    void Command5_Click();

protected:
    bool novoDocumento() const override { return binclusao; }
    int codigoDocumento() const override { return nCodigoordem; }
    void completaCabecalho(QWidget *pai, QGridLayout *grade, int linha) override;
    bool confereItem() override;
    void formLoad() override;
    void formUnload() override;

private:
    // The instalments deleted and the order's row completed, all or nothing; false when refused (the user told why).
    bool grava_ordem();

    forms::DatePicker *DTPicker1 = nullptr;
    QCheckBox *Check2 = nullptr;
};
