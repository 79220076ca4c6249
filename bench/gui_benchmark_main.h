#pragma once
// The main of a benchmark that draws pages: Qt's fonts need a GUI application, offscreen.

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#define QUIB_GUI_BENCHMARK_MAIN()                          \
    int main(int argc, char** argv) {                      \
        qputenv("QT_QPA_PLATFORM", "offscreen");           \
        QGuiApplication app(argc, argv);                   \
        benchmark::Initialize(&argc, argv);                \
        benchmark::RunSpecifiedBenchmarks();               \
        benchmark::Shutdown();                             \
        return 0;                                          \
    }
