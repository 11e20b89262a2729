#pragma once

#include "PesquisaPessoas.h"

// Lists technicians by code, or by name, address and city; opens one in the
// technician window and deletes technicians. It never hands a technician
// back: other windows pick technicians through the generic lookup.
class FrmConsultaTecnico : public PesquisaPessoas
{
    Q_OBJECT
public:
    FrmConsultaTecnico();

protected:
    void abreCadastro(int codigo) override;
};
