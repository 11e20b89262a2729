#pragma once

#include "JanelaContas.h"

// The instalments still to be received, by due date and/or client, with what
// is still open of each: the place where an instalment is settled (in full or
// in part), where its settlements are seen and where its due date is moved.
class FrmContasReceber : public JanelaContas
{
    Q_OBJECT
public:
    FrmContasReceber();

    // "Realizar Baixa": the settlement window for the current instalment, with its open amount.
    void Command2_Click();
    // "Mostrar Baixas": the settlements of the current instalment.
    void Command3_Click();
    // "Alterar venc.": asks for the new due date of the current instalment.
    void Command6_Click();

protected:
    void criaBotoesLinha(QWidget *janela) override;
    void duploClique() override { Command2_Click(); }
};
