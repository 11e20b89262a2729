#pragma once

#include "frame/JanelaCadastro.h"

// Creates and edits one client. A new client's row is inserted as soon as the
// window opens (its key shown in "Código"), completed at "&Gravar" and deleted
// on every way out without a save; after a save the next new client is
// prepared at once.
class FrmCadCliente : public JanelaCadastro
{
    Q_OBJECT
public:
    FrmCadCliente();

    bool binclusao = false; // true: a new client; false: the client codigo_cliente
    int codigo_cliente = 0;

    // The code box of a client in another window (an order's, a quote's, an
    // intake's): the client's name beside the code, the client search in its
    // lookup mode behind F12 and "...", a new client behind F11. Client 1, the
    // placeholder owner of new documents, names no client.
    static CaixaCodigo::Configuracao caixaCodigo(const QString &codigo, const QString &nome, const QString &botao,
                                                 CaixaCodigo::Regra regra);

protected:
    bool novoRegistro() const override { return binclusao; }
    int codigoRegistro() const override { return codigo_cliente; }
    void criaBotoes(QWidget *janela, QBoxLayout *linha) override;
    void montado() override;
    void novoPreparado() override;

private:
    void Combo1_Click();
    void Text8_LostFocus(bool &cancel);
};
