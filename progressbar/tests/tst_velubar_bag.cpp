#include <QtTest>
class tst_velubar_bag : public QObject { Q_OBJECT };
QTEST_MAIN(tst_velubar_bag)
#include "tst_velubar_bag.moc"
