#pragma once

#include "Consulta.h"
#include "forms/Form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {
class Grid;
}

// The generic lookup: a code and a name picked from a short list of cities,
// payment conditions, technicians or clients, or from any query that the
// caller leaves in `sql` (columns ncodigo and cnome). The choice comes back in
// codigo_consulta (0 when nothing was chosen).
class FrmConsulta : public forms::Form
{
    Q_OBJECT
public:
    FrmConsulta();

    // The kind of list: "Cidades", "Condições", "Tecnicos", "Clientes";
    // any other text runs the query in `sql`.
    QString cTipoConsula;

    // "Procurar": builds the kind's query from the filter (the custom query
    // stays as the caller left it) and fills the list. Loads the window.
    void Command1_Click();

protected:
    void build(QWidget *window) override;
    void formLoad() override;
    void formUnload() override;
    void keyPress(int &keyAscii) override;

private:
    void configura_grid();
    void carrega_grid();
    void aceita();

    QLabel *Label17 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;
    forms::Grid *Grid1 = nullptr;
    QPushButton *CmdOk = nullptr;
    QPushButton *CmdSair = nullptr;
    DevolucaoConsulta m_devolucao;
};
