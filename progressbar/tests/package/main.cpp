/*
 * Exits with 0 only if PropertyError refuses a minimum of 1000 on a bar holding 25, printing its
 * number and the value.
 */
#include <velubar/ProgressBar.h>
#include <velubar/PropertyError.h>

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    velubar::ProgressBar bar;
    bar.setValue(25);
    try {
        bar.setMin(1000);
    } catch (const velubar::PropertyError &e) {
        std::printf("refused %d, value %g\n", e.number(), double(bar.value()));
        return 0;
    }
    return 1;
}
