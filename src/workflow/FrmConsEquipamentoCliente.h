#pragma once

#include "frame/JanelaPesquisa.h"

class FiltroCliente;

// Picks a client's machine: the client named in the filter (any client on
// file), "Mostrar" lists that client's machines by their type, and "&Aceitar"
// or a double click on a filled row hands the machine's key back through
// codigo_consulta. Every other way out hands back 0. Opened by the service
// history of a machine.
class FrmConsEquipamentoCliente : public JanelaPesquisa
{
    Q_OBJECT
public:
    FrmConsEquipamentoCliente();

protected:
    void criaFiltros(QWidget *janela, QBoxLayout *linha) override;
    bool confereFiltros() override;
    data::SqlStatement consulta() override;
    void abreCadastro(int codigo) override { Q_UNUSED(codigo) } // the picker opens no machine window
    bool modoConsulta() const override { return true; }
    QWidget *alvoF5() const override { return nullptr; }
    void formLoad() override;
    void formUnload() override;

private:
    FiltroCliente *filtroCliente = nullptr;
};
