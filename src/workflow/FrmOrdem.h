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
class FrmOrdem : public JanelaDocumento
{
    Q_OBJECT
public:
    FrmOrdem();

    bool binclusao = false; // true: a new order; false: the order nCodigoordem
    int nCodigoordem = 0;

protected:
    bool novoDocumento() const override { return binclusao; }
    int codigoDocumento() const override { return nCodigoordem; }
    void completaCabecalho(QWidget *pai, QGridLayout *grade, int linha) override;
    bool confereItem() override;
    void formLoad() override;
    void formUnload() override;

private:
    forms::DatePicker *DTPicker1 = nullptr;
    QCheckBox *Check2 = nullptr;
};
