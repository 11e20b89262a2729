#pragma once

#include "frame/JanelaCadastro.h"

// The page "Dados Residênciais" that the client and technician windows share:
// the city code (its lookup behind F12 and "...", a new city behind F11) with
// the rule the window gives for a code that names no city, then the postal
// code, address, district, phone, fax and notes, on tab page `pagina`.
QList<JanelaCadastro::Campo> campos_residenciais(int pagina, CaixaCodigo::Regra regraCidade);
