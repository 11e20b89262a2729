#pragma once

#include "forms/Form.h"

class QLineEdit;
class QPushButton;

namespace forms {
class CellEditor;
class Grid;
}

// Closes a concluded order whose condition is not the cash one: proposes the
// instalment plan of the order's condition (monta_parcelas), lets the due
// dates and values be changed in the grid, and at "&Gravar" rewrites the
// order's client, condition, total and observation and writes one instalment
// per row of the grid, all in one transaction. "&Sair" (Esc, the close box)
// writes nothing. It reads the boxes of the order window.
class FrmFechamentoVendaPrazo : public forms::Form
{
    Q_OBJECT
public:
    FrmFechamentoVendaPrazo();

    void configura_grid();
    void CmdOk_Click();
    void CmdSair_Click();

protected:
    void build(QWidget *window) override;
    void formLoad() override;
    void formUnload() override;
    void keyPress(int &keyAscii) override;

private:
    void editaCelula();
    void mostraTotal();
    int parcelas() const; // the rows of the plan: from row 1 down to the first without a label

    QPushButton *CmdOk = nullptr;
    QPushButton *CmdSair = nullptr;
    forms::CellEditor *Text1 = nullptr;
    forms::Grid *Grid1 = nullptr;
    QLineEdit *Text4 = nullptr;
    QLineEdit *Text8 = nullptr;
    QLineEdit *Text6 = nullptr;
};
