#include <QtTest>
class tst_velubar_about : public QObject { Q_OBJECT };
QTEST_MAIN(tst_velubar_about)
#include "tst_velubar_about.moc"
