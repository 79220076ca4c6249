#pragma once
// One test program per subsystem folder holds every test class of that folder; each file
// registers its class here instead of defining its own main, and the program runs the class
// named on its command line: `tests_core TestRounding [QtTest options]`.
#include <QObject>
#include <QTest>

namespace quib::test {

struct TestClass {
    const char* name;
    bool gui;                 // a QApplication (windows) or only a QCoreApplication
    void (*initMain)();       // the class's static initMain(), run before the application exists
    QObject* (*make)();
    const char* sourceFile;
};

bool RegisterTestClass(const TestClass& entry);

}  // namespace quib::test

#define QUIB_TEST_REGISTER_(TestObject, Gui)                                                    \
    static const bool quibTestRegistered_##TestObject = ::quib::test::RegisterTestClass(        \
        {#TestObject, Gui, &QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>,    \
         []() -> QObject* { return new TestObject; }, __FILE__});

// In place of QTEST_MAIN: the class runs with a QApplication (widgets, fonts, clipboard).
#define QUIB_TEST_MAIN(TestObject) QUIB_TEST_REGISTER_(TestObject, true)
// In place of QTEST_GUILESS_MAIN: the class runs with a QCoreApplication only.
#define QUIB_TEST_GUILESS_MAIN(TestObject) QUIB_TEST_REGISTER_(TestObject, false)
