#pragma once

#include "frame/JanelaCadastro.h"

// Creates and edits one city. A new city shows the code it will probably get
// (the generator's next value); the row is inserted at "&Gravar", when the
// database gives its real key, and the next new city is prepared at once.
class FrmCadCidades : public JanelaCadastro
{
    Q_OBJECT
public:
    FrmCadCidades();

    bool binclusao = false; // true: a new city; false: the city codigo_cidade
    int codigo_cidade = 0;

    // The code box of a city in another window (the client's, the establishment's):
    // the city's name beside the code, the city lookup behind F12 and "...", a
    // new city behind F11. The window names the boxes and chooses the rule.
    static CaixaCodigo::Configuracao caixaCodigo(const QString &codigo, const QString &nome, const QString &botao,
                                                 CaixaCodigo::Regra regra);

protected:
    bool novoRegistro() const override { return binclusao; }
    int codigoRegistro() const override { return codigo_cidade; }
};
