#pragma once

#include "forms/Form.h"

class QLineEdit;
class QPushButton;

// The shop's own record: the single row of estabelecimento, key 1, which this
// window reads and updates and never inserts or deletes. Values are stored as
// typed. The city name beside the code follows every change of the code.
class FrmCadEstabelecimento : public forms::Form
{
    Q_OBJECT
public:
    FrmCadEstabelecimento();

protected:
    void build(QWidget *window) override;
    void formLoad() override;
    void keyDown(int &keyCode, Qt::KeyboardModifiers shift) override;
    void keyPress(int &keyAscii) override;

private:
    void Text8_Change();
    void Command1_Click();
    void CmdOk_Click();

    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text8 = nullptr, *Text13 = nullptr, *Text3 = nullptr,
              *text12 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text9 = nullptr, *Text6 = nullptr,
              *Text10 = nullptr, *Text11 = nullptr;
    QPushButton *CmdOk = nullptr, *CmdSair = nullptr, *Command1 = nullptr;
};
