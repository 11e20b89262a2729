#include <QtTest>
class tst_velubar_host : public QObject { Q_OBJECT };
QTEST_MAIN(tst_velubar_host)
#include "tst_velubar_host.moc"
