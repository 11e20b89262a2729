#pragma once

#include "frame/JanelaPesquisa.h"

// Lists every equipment type in the order of its description; opens one in
// the equipment-type window and deletes types. No filter and no search: the
// list is read whole when the window opens and again after every change.
class FrmConsultaEquipamentos : public JanelaPesquisa
{
    Q_OBJECT
public:
    FrmConsultaEquipamentos();

protected:
    data::SqlStatement consulta() override;
    void abreCadastro(int codigo) override;
};
