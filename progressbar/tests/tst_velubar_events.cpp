#include <QtTest>
class tst_velubar_events : public QObject { Q_OBJECT };
QTEST_MAIN(tst_velubar_events)
#include "tst_velubar_events.moc"
