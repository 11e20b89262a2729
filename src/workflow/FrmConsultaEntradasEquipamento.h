#pragma once

#include "PesquisaDocumento.h"

// The saved equipment intakes, by number, by client or all of them (never the
// placeholders of intake windows open on a new intake): their client and the
// date and time they came in. "&Detalhes" opens the intake in the intake
// window and lists again when it closes; "&Excluir" deletes the intake, and
// the database its items with it; "Imprimir" offers the intake's receipt.
class FrmConsultaEntradasEquipamento : public PesquisaDocumento
{
    Q_OBJECT
public:
    FrmConsultaEntradasEquipamento();

protected:
    void abreCadastro(int codigo) override;
    void Command6_Click() override;
};
