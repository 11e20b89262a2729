/*
 * Builds the client filter around a CaixaCodigo, which holds the code box, name box and button
 * that the accessors return. The constructor adapts the client window's box configuration,
 * connects the change handler and stacks the label over the row. Afterwards cliente() takes a
 * filled name box as the sign that the code was found.
 */
#include "FiltroCliente.h"

#include "frame/CaixaCodigo.h"
#include "frame/Janelas.h"
#include "registrations/FrmCadCliente.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FiltroCliente::FiltroCliente(forms::Form &janela, QWidget *pai, Configuracao configuracao) : QObject(pai)
{
    CaixaCodigo::Configuracao c =
        FrmCadCliente::caixaCodigo(QStringLiteral("Text4"), QStringLiteral("Text8"), QStringLiteral("Command3"),
                                   CaixaCodigo::Regra::RegistroNaoLocalizado);
    // A filter names any client on file; what is listed for client 1 is the list's own rule.
    c.consultaNome = QStringLiteral("select cfantasia from cliente where ncodigo = ?");
    if (!configuracao.cadastro) {
        c.cadastro = {};
        c.dica = QStringLiteral("Código do cliente: F12 consulta os clientes");
    }
    m_caixa = new CaixaCodigo(janela, pai, c);
    m_caixa->nome()->setEnabled(false);
    // An empty handler is not connected, as calling an empty std::function would throw.
    if (configuracao.aoMudar)
        connect(m_caixa->codigo(), &QLineEdit::textChanged, this, std::move(configuracao.aoMudar));

    // Created without a parent; it gets its owner when the window places coluna() in a layout.
    m_coluna = new QVBoxLayout;
    m_coluna->setSpacing(2);
    auto *rotulo = new QLabel(QStringLiteral("Cliente"), pai);
    rotulo->setBuddy(m_caixa->codigo());
    m_coluna->addWidget(rotulo);
    m_coluna->addLayout(m_caixa->linha());
}

QLineEdit *FiltroCliente::codigo() const { return m_caixa->codigo(); }
QLineEdit *FiltroCliente::nome() const { return m_caixa->nome(); }
QPushButton *FiltroCliente::botao() const { return m_caixa->botao(); }

bool FiltroCliente::cliente(int &codigo) const
{
    // The name is tested first, so codigo is left untouched while the name box is empty.
    return !nome()->text().isEmpty() && m_caixa->chave(codigo);
}
