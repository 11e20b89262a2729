#pragma once

#include "frame/JanelaPesquisa.h"

class CaixaCodigo;
class QLineEdit;

// The service history of one client machine: its key typed or picked in the
// client-equipment picker ("..." or F12) names the machine and its owner;
// "&Mostrar" lists every service done on it in the saved orders (order,
// date, service, value); "&Ver ordem" or a double click opens the row's order
// in the order window; "&Imprimir" prints the history as report 005.
class FrmConsultaServicoMaquina : public JanelaPesquisa
{
    Q_OBJECT
public:
    FrmConsultaServicoMaquina();

    // "&Imprimir": report 005 for the machine the boxes name; nothing while
    // the code, the machine or the owner box is empty.
    void imprime();

protected:
    void criaFiltros(QWidget *janela, QBoxLayout *linha) override;
    bool confereFiltros() override;
    data::SqlStatement consulta() override;
    void abreCadastro(int codigo) override;
    void criaBotoesLinha(QWidget *janela, QBoxLayout *linha) override;
    QWidget *alvoF5() const override { return nullptr; }
    void formLoad() override;
    void formUnload() override;

private:
    // The machine the boxes name: its key, while the machine's line is shown.
    bool maquina(int &codigo) const;

    CaixaCodigo *caixaEquipamento = nullptr; // Text3, its line Text4 and "..." Command1
    QLineEdit *Text1 = nullptr;              // the owner
    QPushButton *Command4 = nullptr;         // "&Imprimir"
};
