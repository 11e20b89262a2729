#pragma once

#include "forms/Form.h"

class QLineEdit;
class QPushButton;

// Creates and edits one payment condition: its ordered list of terms, kept as
// one text (see CondicaoPagto.h), and the number of terms. A new condition
// shows the code it will probably get; the row is inserted at "&Gravar" and
// the next new condition is prepared at once. The terms of condition 1, the
// cash condition, cannot be changed.
class FrmCadCondicaoPagto : public forms::Form
{
    Q_OBJECT
public:
    FrmCadCondicaoPagto();

    bool binclusao = false;  // true: a new condition; false: the condition codigo_condicao
    int codigo_condicao = 0;

    // Fills the window from the condition codigo_condicao.
    void mostra_dados();

protected:
    void build(QWidget *window) override;
    void formLoad() override;
    void keyDown(int &keyCode, Qt::KeyboardModifiers shift) override;
    void keyPress(int &keyAscii) override;

private:
    void carrega();
    void conta_parcelas();
    void Command1_Click();
    void Command2_Click();
    void CmdOk_Click();

    QLineEdit *Text11 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Label4 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *CmdOk = nullptr, *CmdSair = nullptr;
};
