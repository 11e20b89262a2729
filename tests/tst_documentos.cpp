// CPF and CNPJ check digits, on the texts as the document box holds them.

#include "registrations/ValidaDocumento.h"

#include <QTest>

// Qt Test pairs the slots by name: cpf_data() fills a table of texts and expected answers, and
// cpf() then runs once for each row. cnpj_data() and cnpj() work the same way.
class TestDocumentos : public QObject
{
    Q_OBJECT
private slots:
    void cpf_data();
    void cpf();
    void cnpj_data();
    void cnpj();
};

void TestDocumentos::cpf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Weights 10 to 2 over the first nine digits give 295, and 295 mod 11 is 9, so the tenth digit
    // is 11 - 9 = 2. Weights 11 to 2 over ten digits give 347, remainder 6, so the eleventh is 5.
    QTest::newRow("real valid") << "52998224725" << true;
    QTest::newRow("real valid 2") << "11144477735" << true;
    // The second sum is 331, which leaves 1 after division by 11. 11 - 1 would be 10, which is no
    // single digit, so the check digit is 0.
    QTest::newRow("second digit from a remainder of 1") << "52998224130" << true;
    QTest::newRow("second digit wrong") << "52998224726" << false;
    QTest::newRow("first digit wrong, second right for it") << "52998224715" << false;
    QTest::newRow("first digit wrong, any eleventh") << "52998224735" << false;
    QTest::newRow("eleven zeros") << "00000000000" << true;
    QTest::newRow("eleven sevens") << "77777777777" << true;
    QTest::newRow("eleven letters") << "abcdefghijk" << true;
    QTest::newRow("eleven blanks") << "           " << true;
    QTest::newRow("punctuated") << "529.982.247-25" << false;
    QTest::newRow("ten digits") << "5299822472" << false;
    QTest::newRow("twelve digits") << "529982247250" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDocumentos::cpf()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(FU_ValidaCPF(text), valid);
}

void TestDocumentos::cnpj_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("real valid") << "11222333000181" << true;
    QTest::newRow("real valid 2") << "45997418000153" << true;
    QTest::newRow("second digit from a remainder of 1") << "11222337000160" << true;
    QTest::newRow("last digit wrong") << "11222333000182" << false;
    QTest::newRow("thirteenth digit wrong") << "11222333000191" << false;
    QTest::newRow("leading zeros") << "00000000000191" << true;
    // Zeros satisfy the check-digit sums, as both remainders are 0, so this row needs a refusal
    // beyond the arithmetic. Fourteen ones already fail it: their first sum is 58, remainder 3,
    // which asks for 8.
    QTest::newRow("fourteen zeros") << "00000000000000" << false;
    QTest::newRow("fourteen ones") << "11111111111111" << false;
    QTest::newRow("fourteen nines") << "99999999999999" << false;
    QTest::newRow("starts with a letter") << "A1222333000181" << false;
    QTest::newRow("punctuated") << "11.222.333/0001-81" << false;
    QTest::newRow("eight eights") << "88888888" << true;
    QTest::newRow("eight ones") << "11111111" << false;
    QTest::newRow("root of a real CNPJ") << "11222333" << false;
    QTest::newRow("eight zeros") << "00000000" << false;
    QTest::newRow("other length") << "112223330001" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDocumentos::cnpj()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(FU_ValidaCNPJ(text), valid);
}

// No application object is created, which is enough here because both functions are handed nothing
// but a text.
QTEST_APPLESS_MAIN(TestDocumentos)
#include "tst_documentos.moc"
