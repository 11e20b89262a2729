#pragma once

#include "PesquisaDocumento.h"

// The saved quotes, by number, by client or all of them (never the
// placeholders of quote windows open on a new quote): their client, date,
// total and whether they are approved. "&Detalhes" opens the quote in the
// quote window and lists again when it closes; "&Excluir" deletes the quote,
// and the database its items with it.
class FrmLocalizaOrcamento : public PesquisaDocumento
{
    Q_OBJECT
public:
    FrmLocalizaOrcamento();

protected:
    void abreCadastro(int codigo) override;
};
