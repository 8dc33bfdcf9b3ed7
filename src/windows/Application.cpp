#include "Application.h"

#include "QuendralAusw.h"
#include "WriteAll.h"

#include <QApplication>

namespace quendral {

int runQuendralAuswertung(
    int& argc, char** argv, const std::function<void(Tquendralauswfrm&)>& created)
{
    ignoreWriteSignals();
    QApplication application(argc, argv);
    prepareApplication(application);
    // Matches the window to its menu entry where the desktop goes by the entry's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.quendral.Auswertung"));
    Tquendralauswfrm window;
    quendralauswfrm = &window;
    if (created)
        created(window);
    window.show();
    const int result = QApplication::exec();
    quendralauswfrm = nullptr;
    return result;
}

}  // namespace quendral
