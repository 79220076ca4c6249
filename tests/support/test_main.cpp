// The main of every test program: runs the one registered class named first on the command
// line, with the rest of the arguments given to QtTest, as a program of its own would.
#include "support/test_main.h"

#include "app/layer_hooks.h"
#include "app/main_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace quib::test {

static std::vector<TestClass>& Registry() {
    static std::vector<TestClass> classes;
    return classes;
}

bool RegisterTestClass(const TestClass& entry) {
    Registry().push_back(entry);
    return true;
}

}  // namespace quib::test

namespace {

int Usage(const char* program) {
    std::fprintf(stderr, "usage: %s <test class> [QtTest options]\ntest classes:\n", program);
    for (const auto& entry : quib::test::Registry()) std::fprintf(stderr, "  %s\n", entry.name);
    return 2;
}

template <typename Application>
int Run(const quib::test::TestClass& entry, int argc, char** argv) {
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Starting the main window must not wait on the about box; the tests of that box put
    // their own in.
    quib::TForm1::StartAboutBox = [](QWidget*) {};
    // The layers' routines behind the hooks of the layers below, as the program has them.
    quib::InstallLayerHooks();
    std::unique_ptr<QObject> tc(entry.make());
    QTest::setMainSourcePath(entry.sourceFile);
    return QTest::qExec(tc.get(), argc, argv);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || argv[1][0] == '-') return Usage(argv[0]);
    const quib::test::TestClass* found = nullptr;
    for (const auto& entry : quib::test::Registry())
        if (std::strcmp(entry.name, argv[1]) == 0) found = &entry;
    if (!found) {
        std::fprintf(stderr, "%s: no test class %s\n", argv[0], argv[1]);
        return Usage(argv[0]);
    }
    // QtTest sees the program name and its own options only.
    for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
    argv[--argc] = nullptr;
    // The tests print on the stand-in printer, whatever print system the machine runs: its
    // queues are out of reach (a test that needs one starts a print system of its own and
    // points here before its first print).
    qputenv("CUPS_SERVER", "/dev/null/cups.sock");
    found->initMain();
    return found->gui ? Run<QApplication>(*found, argc, argv) : Run<QCoreApplication>(*found, argc, argv);
}
