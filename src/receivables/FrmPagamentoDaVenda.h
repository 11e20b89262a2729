#pragma once

#include "forms/Form.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Closes a concluded order of the cash condition: how it was paid and how
// much. "&Gravar" writes one instalment "1/1" of the order's total, due and
// settled today, and its full settlement of "Valor pago", in one transaction.
// It reads the order window's number and total. "&Gravar" is its only way
// out: it has no close box, and neither Esc nor the close command closes it.
class FrmPagamentoDaVenda : public forms::Form
{
    Q_OBJECT
public:
    FrmPagamentoDaVenda();

    void Command6_Click();

protected:
    QWidget *createWindow(QWidget *parent) override;
    void build(QWidget *window) override;
    void formLoad() override;
    bool queryUnload() override;
    void keyPress(int &keyAscii) override;

private:
    QComboBox *Combo1 = nullptr;
    QLineEdit *Text3 = nullptr;
    QPlainTextEdit *Text4 = nullptr;
    QLineEdit *Text2 = nullptr;
    QPushButton *Command6 = nullptr;
    bool m_gravado = false; // both rows are written: the window may close
};
