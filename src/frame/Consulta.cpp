/*
 * Both ends of the lookup meet in the shared codigo_consulta: the lookup window writes a key or 0
 * there, and the caller reads it afterwards, with m_aceito telling fecha() whether the key may
 * stay.
 */
#include "Consulta.h"

#include "Inicio.h"
#include "forms/Form.h"

#include <QLineEdit>

void DevolucaoConsulta::abre(bool zera)
{
    m_aceito = false;
    if (zera)
        codigo_consulta = 0;
}

bool DevolucaoConsulta::aceita(forms::Form &janela, const QString &codigo)
{
    if (codigo.isEmpty())
        return false;
    bool ok = false;
    const int chave = codigo.toInt(&ok);
    if (!ok)
        return false;
    // Key and flag are set before close(), since fecha() runs on unloading and would put 0 over an
    // unflagged key.
    codigo_consulta = chave;
    m_aceito = true;
    janela.close();
    if (janela.isLoaded() && janela.window()->isVisible())
        m_aceito = false; // the window refused to close: it is still open, with no choice made
    return true;
}

void DevolucaoConsulta::sai(forms::Form &janela)
{
    codigo_consulta = 0;
    m_aceito = false;
    janela.close();
}

void DevolucaoConsulta::fecha()
{
    if (!m_aceito)
        codigo_consulta = 0;
}

bool devolve_consulta(QLineEdit *caixa, const std::function<void()> &valida)
{
    if (codigo_consulta == 0 || !caixa)
        return false;
    caixa->setText(QString::number(codigo_consulta));
    if (valida)
        valida();
    return true;
}
