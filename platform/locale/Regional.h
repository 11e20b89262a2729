#pragma once

class QCoreApplication;

namespace regional {

// Makes Brazilian Portuguese the program's regional settings, whatever the
// machine's: number, money and date forms, and the standard buttons' texts.
void install(QCoreApplication &app);

} // namespace regional
