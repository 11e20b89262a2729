#pragma once

#include "frame/JanelaCadastro.h"

// Creates and edits one payment condition: its ordered list of terms, kept as
// one text (see CondicaoPagto.h), and the number of terms. A new condition
// shows the code it will probably get; the row is inserted at "&Gravar" and
// the next new condition is prepared at once. The terms of condition 1, the
// cash condition, cannot be changed.
class FrmCadCondicaoPagto : public JanelaCadastro
{
    Q_OBJECT
public:
    FrmCadCondicaoPagto();

    bool binclusao = false;  // true: a new condition; false: the condition codigo_condicao
    int codigo_condicao = 0;

    // The code box of a payment condition in another window (an order's, a
    // quote's): the condition's terms beside the code, the generic lookup of
    // conditions behind F12 and "...", a new condition behind F11.
    static CaixaCodigo::Configuracao caixaCodigo(const QString &codigo, const QString &nome, const QString &botao,
                                                 CaixaCodigo::Regra regra);

protected:
    bool novoRegistro() const override { return binclusao; }
    int codigoRegistro() const override { return codigo_condicao; }
    void completaLinha(const QString &campo, QWidget *pai, QBoxLayout *linha) override;
    void carregado() override;

private:
    void conta_parcelas();
    void Command1_Click();
    void Command2_Click();

    QPushButton *Command1 = nullptr, *Command2 = nullptr;
};
