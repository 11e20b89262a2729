#pragma once

#include "forms/Form.h"

class QLineEdit;
class QPushButton;

// Creates and edits one city. A new city shows the code it will probably get
// (the generator's next value); the row is inserted at "&Gravar", when the
// database gives its real key, and the next new city is prepared at once.
class FrmCadCidades : public forms::Form
{
    Q_OBJECT
public:
    FrmCadCidades();

    bool binclusao = false; // true: a new city; false: the city codigo_cidade
    int codigo_cidade = 0;

    // Fills the window from the city codigo_cidade.
    void mostra_dados();

protected:
    void build(QWidget *window) override;
    void formLoad() override;
    void keyDown(int &keyCode, Qt::KeyboardModifiers shift) override;
    void keyPress(int &keyAscii) override;

private:
    void carrega();
    void CmdOk_Click();

    QLineEdit *Text11 = nullptr, *Text1 = nullptr, *Text2 = nullptr;
    QPushButton *CmdOk = nullptr, *CmdSair = nullptr;
};
