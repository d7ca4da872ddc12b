#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QProcess>
#include <QTest>

#include "TempHome.h"
#include "app/SiteSwapListFile.h"

namespace {

// Whether the process has a handler of its own for the signal (Linux: its SigCgt mask).
bool catches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask >> (signal - 1) & 1u) != 0;
        }
    }
    return false;
}

// GIVEN the application, started for the first time so that its built-in list is still to
// be written WHEN the system asks it to end (kill or logout, Ctrl+C, a closed terminal)
// THEN it quits in order and the list file holds the list.
TEST(Termination, ASignalToEndQuitsInOrderAndTheListIsKept) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        TempHome home;
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(JUGGLE_APP_BINARY), {});
        ASSERT_TRUE(app.waitForStarted(20000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return catches(app.processId(), signal); }, 30000))
            << "signal " << signal;
        ::kill(static_cast<pid_t>(app.processId()), signal);
        ASSERT_TRUE(app.waitForFinished(30000)) << "signal " << signal;
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << "signal " << signal;
        EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
        const SiteSwapListFile::Loaded list = SiteSwapListFile::load(home.listPath());
        EXPECT_EQ(list.source, SiteSwapListFile::Loaded::Source::File) << "signal " << signal;
        EXPECT_EQ(list.strings.size(), 12) << "signal " << signal;
    }
}

}  // namespace
