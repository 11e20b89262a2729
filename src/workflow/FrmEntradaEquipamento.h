#pragma once

#include "JanelaDocumento.h"

#include <QString>

// The equipment a client brings to the shop: the intake's client, the person
// who brought it and notes, with its date and time of arrival, and its items,
// each the equipment and the problem the client reported, as typed at the
// counter. A new intake's header row is inserted as the window opens, owned by
// client 1, and deleted when the window is left without saving; the items are
// written as they are confirmed. Saving offers the intake's receipt.
class FrmEntradaEquipamento : public JanelaDocumento
{
    Q_OBJECT
public:
    FrmEntradaEquipamento();

    bool binclusao = false;  // true: a new intake; false: the intake nCodigoEntrada
    int nCodigoEntrada = 0;

    // "&Gravar": asks, checks the client, completes the header, prepares the
    // next new intake or closes, then offers the receipt.
    void Command5_Click();

protected:
    bool novoDocumento() const override { return binclusao; }
    int codigoDocumento() const override { return nCodigoEntrada; }
    void completaCabecalho(QWidget *pai, QGridLayout *grade, int linha) override;
    bool confereItem() override;
    void formLoad() override;
    void formUnload() override;

private:
    // "Data": the date and time of the intake (a new one: now, to the second).
    void mostra_data();

    QLineEdit *Text2 = nullptr; // "Solicitante"
    QLineEdit *Text3 = nullptr; // "Data"
};

// The receipt of the intake `numero` (report 001), after asking; `data` is the
// intake's date as dd/mm/yyyy, printed beside the number.
void imprime_comprovante_entrada(const QString &numero, const QString &data);
