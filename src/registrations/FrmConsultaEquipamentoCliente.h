#pragma once

#include "frame/JanelaPesquisa.h"

class QPushButton;

// The machines of one client (ncodigoCliente), each with its type and its
// identification, in the order they were registered; adds, opens and deletes
// them through the machine window. Opened from the client window only.
class FrmConsultaEquipamentoCliente : public JanelaPesquisa
{
    Q_OBJECT
public:
    FrmConsultaEquipamentoCliente();

    int ncodigoCliente = 0; // the client whose machines are listed

    // "&Inclur": the machine window for a new machine of this client, then the list again.
    void Command1_Click();

protected:
    data::SqlStatement consulta() override;
    void abreCadastro(int codigo) override;
    void criaBotoesLinha(QWidget *janela, QBoxLayout *linha) override;
    void formLoad() override;

private:
    QPushButton *Command1 = nullptr;
};
