#pragma once

#include "forms/Form.h"

#include <QString>

class QComboBox;
class QPushButton;

namespace forms {
class Grid;
}

// The settlements of the instalment that is current in one of the two
// instalment lists, which stays open beneath it. Opened from the open list,
// a settlement can be deleted here; the open list is then refreshed.
class FrmMostraBaixaContaPaga : public forms::Form
{
    Q_OBJECT
public:
    FrmMostraBaixaContaPaga();

    // "A receber": the instalment is the current row of the open list
    // (FrmContasReceber); any other text ("pagas"): of the received list (FrmContasRecebidas).
    QString ctipo_conta;

    // "&Excluir": asks, deletes the current row's settlement, lists again.
    void CmdExcluir_Click();

protected:
    void build(QWidget *window) override;
    void formLoad() override;
    void keyPress(int &keyAscii) override;

private:
    void carrega();

    QPushButton *CmdSair = nullptr;
    QPushButton *CmdExcluir = nullptr;
    forms::Grid *Grid1 = nullptr;
    QComboBox *Combo1 = nullptr;
};
