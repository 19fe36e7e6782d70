#pragma once

// Helpers the benchmarks share: sample documents and child processes measured from outside.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

extern char** environ;

namespace BenchSupport {

// A PDF of `pages` US-Letter-sized pages, each with a frame and `linesPerPage` lines of text.
inline void writeSamplePdf(const QString& path, int pages, int linesPerPage) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) writer.newPage();
        painter.drawRect(36, 36, 520, 760);
        for (int line = 0; line < linesPerPage; ++line) {
            painter.drawText(54, 72 + line * 18,
                             QStringLiteral("Page %1, line %2: the quick brown fox").arg(page + 1).arg(line));
        }
    }
}

// One finished child process.
struct ChildRun {
    bool ok = false;          // exited with status 0
    double firstFrameMs = 0;  // from its start to its output line starting "first-frame", if any
    double listedMs = 0;      // from its start to its output line starting "listed", if any
    long long rows = -1;      // the number on its output line "rows <n>", if any
    double peakMB = 0;        // its peak resident memory (wait4)
    double cpuSeconds = 0;    // user and system time of it and the children it waited for (wait4)
    double treePeakMB = 0;    // peak of its and its children's resident memory together (sampled)
};

// Resident memory of the process and its direct children together, in MB, from /proc.
inline double treeResidentMB(pid_t root) {
    double total = 0;
    const QByteArray rootText = QByteArray::number(root);
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // From the state on: the parent is the 4th field, the resident pages the 24th.
        if (fields.size() < 22 || (pid.toLatin1() != rootText && fields[1] != rootText)) continue;
        total += fields[21].toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
    }
    return total;
}

// Runs program with arguments and the current environment, reading its standard output line by
// line to note when the measurement lines arrive. With sampleTree, its and its children's memory
// is looked at every 5 ms (which costs the machine a little).
inline ChildRun runChild(const QString& program, const QStringList& arguments, bool sampleTree = false) {
    ChildRun run;
    int output[2];
    if (pipe(output) != 0) return run;
    QList<QByteArray> argumentBytes{program.toLocal8Bit()};
    for (const QString& argument : arguments) argumentBytes << argument.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& bytes : argumentBytes) argv.push_back(bytes.data());
    argv.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(output[1]);
    std::atomic<bool> running{child > 0};
    std::thread sampler;
    if (sampleTree) {
        sampler = std::thread([&] {
            while (running) {
                run.treePeakMB = std::max(run.treePeakMB, treeResidentMB(child));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    if (FILE* lines = fdopen(output[0], "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, lines)) {
            const QByteArray text(line);
            if (text.startsWith("first-frame")) run.firstFrameMs = clock.nsecsElapsed() / 1e6;
            if (text.startsWith("listed")) run.listedMs = clock.nsecsElapsed() / 1e6;
            if (text.startsWith("rows ")) run.rows = text.mid(5).trimmed().toLongLong();
        }
        fclose(lines);
    }
    int status = 0;
    rusage usage{};
    const bool waited = child > 0 && wait4(child, &status, 0, &usage) == child;
    running = false;
    if (sampler.joinable()) sampler.join();
    if (!waited) return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMB = usage.ru_maxrss / 1024.0;
    run.cpuSeconds =
        usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

// Runs a program (looked up in PATH) to its end with the current environment: its wait status,
// -1 when it could not start.
inline int runToEnd(const QString& program, const QStringList& arguments) {
    std::vector<QByteArray> storage{program.toLocal8Bit()};
    for (const QString& argument : arguments) storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// The peak resident memory of a program run to its end, in KiB, -1 when it failed. GNU time
// starts it and reads wait4's rusage (a child spawned by a large benchmark process would report
// that process's memory); `report` is the file time writes to.
inline long peakMemoryOf(const QString& report, const QString& program, const QStringList& arguments) {
    if (runToEnd("/usr/bin/time", QStringList{"-f", "%M", "-o", report, program} + arguments) != 0) return -1;
    QFile file(report);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLong() : -1;
}

// Prints the runs as usual and keeps each benchmark's median real time (in its time unit) by
// function name, for a summary after the runs.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    QMap<QString, double> millis;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            if (run.error_occurred) continue;
            millis[QString::fromStdString(run.run_name.function_name)] = run.GetAdjustedRealTime();
        }
    }
};

}  // namespace BenchSupport
