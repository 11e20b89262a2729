#pragma once

#include "frame/JanelaCadastro.h"

namespace forms {
class CellEditor;
class Grid;
}

// Creates or edits one machine of a client: its type, its identification and
// one value per property of its type, typed into the grid through a box laid
// over the value cell. Nothing is written before "&Gravar", which saves the
// machine with all its values in one transaction and closes the window in
// both modes. A new machine belongs to the client in the client window.
class FrmCadEquipamentoCliente : public JanelaCadastro
{
    Q_OBJECT
public:
    FrmCadEquipamentoCliente();

    bool binclusao = false; // true: a new machine; false: the machine nCodigoEquipamentoCliente
    int nCodigoEquipamentoCliente = 0;

protected:
    bool novoRegistro() const override { return binclusao; }
    int codigoRegistro() const override { return nCodigoEquipamentoCliente; }
    void criaExtras(QWidget *janela, QVBoxLayout *corpo) override;
    void montado() override;
    void carregado() override;
    bool preparaGravacao(bool inclusao, QStringList &colunas, QList<data::Value> &valores) override;
    void gravaJunto(int chave) override;
    void keyPress(int &keyAscii) override;
    void formUnload() override;

private:
    void carrega_tipos();
    void configura_grid();
    // The properties of the type `tipo` (its key), with empty values.
    void carrega_propriedades(int tipo);
    // The stored properties and values of the machine being edited.
    void carrega_valores();
    void Combo1_Click();
    // Opens the cell editor over the current cell when it is a property's value.
    void editaCelula();
    int tipoEscolhido() const;

    forms::Grid *Grid1 = nullptr;
    forms::CellEditor *Text1 = nullptr;
};
