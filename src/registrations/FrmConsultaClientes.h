#pragma once

#include "PesquisaPessoas.h"

// Lists clients by code, or by name, address and city; opens one in the
// client window and deletes clients. Opened by another window (lookup mode)
// it is also the client lookup: "&Aceitar" hands the chosen client's key back
// in codigo_consulta, every other way out hands back 0. Client 1, the
// placeholder owner of new documents, is never listed.
class FrmConsultaClientes : public PesquisaPessoas
{
    Q_OBJECT
public:
    FrmConsultaClientes();

    bool bChamadaDoCadastro = true; // true: opened from the main menu; false: lookup mode

protected:
    void abreCadastro(int codigo) override;
    bool modoConsulta() const override { return !bChamadaDoCadastro; }
};
