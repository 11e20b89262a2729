#pragma once

#include "forms/Form.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace forms {
class DatePicker;
}

// Records one settlement of the instalment that is current in the open
// instalments list: in full ("Integral"), which closes the instalment whatever
// the amount, or in part ("Parcial"), which must be less than what is still
// open. The list writes the open amount into "Valor" (Text1) before showing
// it, and is refreshed after a settlement.
class FrmBaixaContasReceber : public forms::Form
{
    Q_OBJECT
public:
    FrmBaixaContasReceber();

    // "&Gravar": checks, writes the settlement (and closes the instalment when in full), closes.
    void CmdOk_Click();

protected:
    void build(QWidget *window) override;
    void formLoad() override;
    void keyDown(int &keyCode, Qt::KeyboardModifiers shift) override;
    void keyPress(int &keyAscii) override;

private:
    QComboBox *Combo1 = nullptr;
    QLineEdit *Text1 = nullptr;
    forms::DatePicker *DTPicker2 = nullptr;
    QComboBox *Combo2 = nullptr;
    QPlainTextEdit *Text2 = nullptr;
    QPushButton *CmdOk = nullptr;
    QPushButton *CmdSair = nullptr;
};
