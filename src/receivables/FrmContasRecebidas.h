#pragma once

#include "JanelaContas.h"

// The instalments received in full, by settlement date and/or client: their
// settlements can be seen, and an instalment can be opened again.
class FrmContasRecebidas : public JanelaContas
{
    Q_OBJECT
public:
    FrmContasRecebidas();

    // "&Abrir conta": makes the current instalment pending again.
    void Command2_Click();
    // "&Mostrar Baixas": the settlements of the current instalment, which cannot be deleted from here.
    void Command3_Click();

protected:
    void criaBotoesLinha(QWidget *janela) override;
    void duploClique() override { Command3_Click(); }
};
