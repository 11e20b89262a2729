#include <QtTest>
class tst_velubar_registration : public QObject { Q_OBJECT };
QTEST_MAIN(tst_velubar_registration)
#include "tst_velubar_registration.moc"
