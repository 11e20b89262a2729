#pragma once

#include "frame/JanelaPesquisa.h"

class QLineEdit;

// Lists the payment conditions whose term text contains the filter; opens one
// in the condition editor and deletes conditions. Condition 1, the cash
// condition, is listed like any other; the database refuses deleting a
// condition that quotes or orders still use. No lookup mode: other windows
// pick a condition through the generic lookup.
class FrmConsultaCondicaoPagto : public JanelaPesquisa
{
    Q_OBJECT
public:
    FrmConsultaCondicaoPagto();

protected:
    void criaFiltros(QWidget *janela, QBoxLayout *linha) override;
    data::SqlStatement consulta() override;
    void abreCadastro(int codigo) override;
    void formLoad() override;

private:
    QLineEdit *Text1 = nullptr;
};
