#include "app/Startup.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <clocale>
#include <memory>

#include "app/Program.h"
#include "app/QtPrompts.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "playback/MovieWindow.h"

int RunZarvio(int argc, char** argv)
{
    Program program;
    // The parameters are the process's arguments exactly as the shell passed them; Qt takes its
    // settings from the environment only, so a file named like a Qt option stays a parameter.
    for (int i = 1; i < argc; ++i)
        program.Params.emplace_back(argv[i]);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};

    QApplication application(qtArgc, qtArgv);
    std::setlocale(LC_NUMERIC, "C"); // libmpv parses numbers in the C locale
    QApplication::setApplicationName(QStringLiteral("Zarvio"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/skin/zarvio.png")));

    QtPrompts prompts;
    program.Prompts = &prompts;

    auto form1 = std::make_unique<TForm1>(program);
    program.Form1 = form1.get();
    auto form2 = std::make_unique<TForm2>(program);
    program.Form2 = form2.get();
    auto form3 = std::make_unique<TForm3>(program);
    program.Form3 = form3.get();
    auto form4 = std::make_unique<TForm4>(program);
    program.Form4 = form4.get();

    QObject::connect(form1.get(), &TForm1::Closed, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    form1->move(form1->screen()->geometry().center() - form1->rect().center());
    form1->show();
    const int code = QApplication::exec();

    // The media player goes first: it still holds the movie window as its display.
    form1.reset();
    return code;
}
