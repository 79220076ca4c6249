#pragma once
// The text reports a cost-book window shows, kept instead of shown: each report's lines, in
// the order shown. Installed while it lives.
#include "printing/grid_print_service.h"
#include "printing/text_report.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quib::test {

class KeptTextReports : public TextReportView {
public:
    KeptTextReports() { InstallTextReportView(this); }
    ~KeptTextReports() override { InstallTextReportView(nullptr); }
    KeptTextReports(const KeptTextReports&) = delete;
    KeptTextReports& operator=(const KeptTextReports&) = delete;
    QList<QStringList> shown;
    bool showGridReport(const TextGrid&, int, int, QString&, bool) override {
        shown << TextReportLines;
        return false;
    }
    void showFinishedReport() override {}
};

}  // namespace quib::test
