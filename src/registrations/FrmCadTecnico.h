#pragma once

#include "frame/JanelaCadastro.h"

// Creates and edits one technician: the client window's two pages without
// the person type (a technician is a person: name, CPF, RG), with a required
// commission. A new technician shows the code it will probably get; the row
// is inserted at "&Gravar", the database giving its key, and the next new
// technician is prepared at once. Leaving without a save writes nothing.
class FrmCadTecnico : public JanelaCadastro
{
    Q_OBJECT
public:
    FrmCadTecnico();

    bool binclusao = false; // true: a new technician; false: the technician codigo_tecnico
    int codigo_tecnico = 0;

protected:
    bool novoRegistro() const override { return binclusao; }
    int codigoRegistro() const override { return codigo_tecnico; }
    void montado() override;

private:
    void Text8_LostFocus(bool &cancel);
};
