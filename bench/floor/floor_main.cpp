// juggle_floor [SITESWAP] [--juggler]: the floor the application's painting is measured
// against (FloorWidget); scripts/measure-app runs it as it runs the application.

#include <QApplication>
#include <iostream>

#include "FloorWidget.h"
#include "app/JuggleDocument.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::string sequence = "5";
    bool juggler = false;
    for (const QString& arg : QApplication::arguments().mid(1)) {
        if (arg == QStringLiteral("--juggler")) {
            juggler = true;
        } else {
            sequence = arg.toStdString();
        }
    }
    auto pattern = SiteSwap::initWithSequence(sequence);
    if (!pattern) {
        std::cerr << "juggle_floor: '" << sequence << "' is no siteswap\n";
        return 2;
    }
    FloorWidget widget(pattern, juggler,
                       QSize(JuggleDocument::kViewWidth, JuggleDocument::kViewHeight));
    widget.show();
    return QApplication::exec();
}
