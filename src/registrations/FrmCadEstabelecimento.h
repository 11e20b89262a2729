#pragma once

#include "frame/JanelaCadastro.h"

// The shop's own record: the single row of estabelecimento, key 1, which this
// window reads and updates and never inserts or deletes. Values are stored as
// typed. The city name beside the code follows every change of the code.
class FrmCadEstabelecimento : public JanelaCadastro
{
    Q_OBJECT
public:
    FrmCadEstabelecimento();
};
