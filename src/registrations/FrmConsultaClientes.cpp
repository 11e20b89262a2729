/*
 * Sets up the shared people search for the client table and opens a chosen client for editing.
 */
#include "FrmConsultaClientes.h"

#include "FrmCadCliente.h"

// The base adds the restriction to the code search too, so typing code 1 lists nothing.
FrmConsultaClientes::FrmConsultaClientes()
    : PesquisaPessoas(QStringLiteral("FrmConsultaClientes"),
                      {.cabecalho = QStringLiteral("Localização de clientes"),
                       .tabela = QStringLiteral("cliente"),
                       .artigo = QStringLiteral("do cliente"),
                       // Client 1, the placeholder owner of new documents, whichever filter applies.
                       .restricao = QStringLiteral("cliente.ncodigo > 1"),
                       .devolveCodigo = true})
{
}

void FrmConsultaClientes::abreCadastro(int codigo)
{
    FrmCadCliente &cliente = forms::instance<FrmCadCliente>();
    cliente.binclusao = false;
    cliente.codigo_cliente = codigo;
    cliente.showModal();
}
