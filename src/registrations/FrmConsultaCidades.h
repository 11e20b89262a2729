#pragma once

#include "frame/JanelaPesquisa.h"

class QLineEdit;

// Lists the cities whose name contains the filter; opens one in the city
// window and deletes cities. No lookup mode: other windows pick a city
// through the generic lookup.
class FrmConsultaCidades : public JanelaPesquisa
{
    Q_OBJECT
public:
    FrmConsultaCidades();

protected:
    void criaFiltros(QWidget *janela, QBoxLayout *linha) override;
    data::SqlStatement consulta() override;
    void abreCadastro(int codigo) override;

private:
    QLineEdit *Text1 = nullptr;
};
