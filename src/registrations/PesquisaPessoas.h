#pragma once

#include "frame/JanelaPesquisa.h"

class QLineEdit;

// The search of a table of people, clients or technicians: the filters "Código",
// "Nome", "Endereço" and "Cidade", the columns code, name, address, city and
// phone, the person joined with the city, 17 rows, in key order. A code that
// is typed replaces the three text filters (typing it empties them) and finds
// exactly that person; the text filters are proper-cased and found anywhere
// in their column.
class PesquisaPessoas : public JanelaPesquisa
{
    Q_OBJECT
protected:
    struct Pessoas
    {
        QString cabecalho;        // "Localização de clientes"
        QString tabela;           // "cliente": its cfantasia, cendereco, ncidade, cfone
        QString artigo;           // "do cliente"
        QString restricao = {};   // a condition every listed row meets ("cliente.ncodigo > 1")
        bool devolveCodigo = false;
    };
    PesquisaPessoas(const QString &className, const Pessoas &pessoas);

    void criaFiltros(QWidget *janela, QBoxLayout *linha) final;
    data::SqlStatement consulta() final;

private:
    static Configuracao configuracao(const Pessoas &pessoas);

    QString m_tabela;
    QString m_restricao;
    QLineEdit *Text4 = nullptr, *Text3 = nullptr, *Text1 = nullptr, *Text2 = nullptr;
};
