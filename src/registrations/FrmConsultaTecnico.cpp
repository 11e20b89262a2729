/*
 * Sets up the shared people search for the technician table and opens a chosen technician for
 * editing; restricao and devolveCodigo keep their defaults, so the query gets no extra condition.
 */
#include "FrmConsultaTecnico.h"

#include "FrmCadTecnico.h"

FrmConsultaTecnico::FrmConsultaTecnico()
    : PesquisaPessoas(QStringLiteral("FrmConsultaTecnico"), {.cabecalho = QStringLiteral("Técnicos"),
                                                             .tabela = QStringLiteral("tecnico"),
                                                             .artigo = QStringLiteral("do tecnico")})
{
}

void FrmConsultaTecnico::abreCadastro(int codigo)
{
    FrmCadTecnico &tecnico = forms::instance<FrmCadTecnico>();
    tecnico.binclusao = false;
    tecnico.codigo_tecnico = codigo;
    tecnico.showModal();
}
