#pragma once

#include "frame/JanelaCadastro.h"

class QAction;
class QToolBar;

namespace forms {
class Grid;
}

// Creates and edits one equipment type and its list of properties. A new
// type's row is inserted as soon as the window opens (its key shown in
// "Código"), named at "&Gravar" and deleted on every way out without a save;
// after a save the next new type is prepared at once. The properties are
// written the moment they are added, renamed or deleted, under the type's key,
// and are listed in the order they were added.
class FrmCadEquipamentos : public JanelaCadastro
{
    Q_OBJECT
public:
    FrmCadEquipamentos();

    bool binclusao = false; // true: a new type; false: the type nCodigoEquipamento
    int nCodigoEquipamento = 0;

    // Reads the type's properties into the list again (at least 3 rows).
    void carrega_propriedades();

protected:
    bool novoRegistro() const override { return binclusao; }
    int codigoRegistro() const override { return nCodigoEquipamento; }
    void criaExtras(QWidget *janela, QVBoxLayout *corpo) override;
    void montado() override;
    void carregado() override;
    void formUnload() override;

private:
    void Toolbar1_Inserir();
    void Toolbar1_Excluir();
    void grid1_DblClick();
    // Column 0 (the property's key) and column 1 (its name) of the current row.
    QString propriedadeAtual() const;
    void altera(const data::SqlStatement &comando, bool novaPropriedade = false);

    forms::Grid *grid1 = nullptr;
    QToolBar *Toolbar1 = nullptr;
};
