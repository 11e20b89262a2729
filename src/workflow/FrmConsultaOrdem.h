#pragma once

#include "PesquisaDocumento.h"

// The service orders, by number, by client or all of them (never the
// placeholders of order windows open on a new order): their client, date,
// total and whether they are concluded. "&Detalhes" opens the order in the
// order window and lists again when it closes; "&Excluir" deletes the order
// (the database refuses an order still in use); "Imprimir" prints a concluded
// order.
class FrmConsultaOrdem : public PesquisaDocumento
{
    Q_OBJECT
public:
    FrmConsultaOrdem();

protected:
    void abreCadastro(int codigo) override;
    void Command6_Click() override;
};
