#pragma once

// What every benchmark shares: sample documents, processes measured from outside, and one way to
// compare our path with a reference tool on the same work: interleaved rounds, medians with
// their range, the ratio ours / reference and the peak memory of each side.
//
// A comparison names its process model (whole process against whole process, or in process
// against the reference's library in process) and its durability (both sides flush their
// output to the disk, or neither does), and prints both with its figures.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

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

// One measured round of one side.
struct Sample {
    bool ok = false;
    double ms = 0;          // wall time of the round
    double cpuSeconds = 0;  // user and system time (of a process: with the children it waited for)
    double peakMB = 0;      // peak resident memory of the process; 0 when not measured
    double treePeakMB = 0;  // peak of the process and all its descendants together (when sampled)
    bool killed = false;    // at its time limit
    // The process's standard output, line by line, each with its arrival in ms since the start.
    struct Line {
        QByteArray text;
        double ms = 0;
    };
    QList<Line> lines;

    // When the first line starting with word arrived; 0 when none did.
    double markMs(const QByteArray& word) const {
        for (const Line& line : lines)
            if (line.text.startsWith(word)) return line.ms;
        return 0;
    }
    // The rest of the first line starting with word, trimmed; empty when none.
    QByteArray valueOf(const QByteArray& word) const {
        for (const Line& line : lines)
            if (line.text.startsWith(word)) return line.text.mid(word.size()).trimmed();
        return {};
    }
};

inline double seconds(const timeval& time) {
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// Resident memory of root and all its descendants together, in MB, from /proc.
inline double treeResidentMB(pid_t root) {
    QHash<pid_t, pid_t> parents;
    QHash<pid_t, double> resident;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = name.toInt(&number);
        if (!number) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // From the state on: the parent is the 2nd field, the resident pages the 22nd.
        if (fields.size() < 22) continue;
        parents[pid] = pid_t(fields[1].toInt());
        resident[pid] = fields[21].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    }
    double total = 0;
    for (auto it = resident.cbegin(); it != resident.cend(); ++it) {
        for (pid_t pid = it.key(); pid > 1; pid = parents.value(pid, 0)) {
            if (pid == root) {
                total += it.value();
                break;
            }
        }
    }
    return total;
}

struct ProcessOptions {
    bool sampleTree = false;  // look at the memory of the process tree every 5 ms
    double limitSeconds = 0;  // when over 0: the process and its children are killed then
};

// Runs program (looked up in PATH) with arguments to its end, measured from outside: the wall
// time from its start to its end, the processor time of it and the children it waited for
// (wait4), and its own peak memory, which GNU time reads for it (a process started by this one
// would otherwise count this process's memory as its own). Its output is read line by line.
inline Sample runProcess(const QString& program, const QStringList& arguments, const ProcessOptions& options = {}) {
    Sample sample;
    QTemporaryFile report(QDir::temp().filePath(QStringLiteral("tavrick-bench-peak-XXXXXX")));
    if (!report.open()) return sample;
    QList<QByteArray> argumentBytes{"/usr/bin/time",      "-f", "%M", "-o", report.fileName().toLocal8Bit(),
                                    program.toLocal8Bit()};
    for (const QString& argument : arguments) argumentBytes << argument.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& bytes : argumentBytes) argv.push_back(bytes.data());
    argv.push_back(nullptr);
    int output[2];
    if (pipe(output) != 0) return sample;
    QElapsedTimer clock;
    clock.start();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);  // a group of its own, so that a kill reaches its children too
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child > 0) setpgid(child, child);
    close(output[1]);
    std::atomic<bool> running{child > 0};
    std::thread sampler;
    if ((options.sampleTree || options.limitSeconds > 0) && child > 0) {
        sampler = std::thread([&] {
            while (running) {
                if (options.sampleTree) sample.treePeakMB = std::max(sample.treePeakMB, treeResidentMB(child));
                if (options.limitSeconds > 0 && !sample.killed &&
                    double(clock.nsecsElapsed()) / 1e9 > options.limitSeconds) {
                    sample.killed = true;
                    kill(-child, SIGKILL);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(options.sampleTree ? 5 : 2));
            }
        });
    }
    if (FILE* lines = fdopen(output[0], "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, lines))
            sample.lines.append({QByteArray(line).trimmed(), double(clock.nsecsElapsed()) / 1e6});
        fclose(lines);
    }
    int status = 0;
    rusage usage{};
    const bool waited = child > 0 && wait4(child, &status, 0, &usage) == child;
    sample.ms = double(clock.nsecsElapsed()) / 1e6;
    running = false;
    if (sampler.joinable()) sampler.join();
    if (!waited) return sample;
    sample.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    sample.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // GNU time notes a command that ended by a signal before its figures.
    const QList<QByteArray> reported = report.readAll().trimmed().split('\n');
    sample.peakMB = reported.last().toDouble() / 1024.0;
    return sample;
}

// This benchmark's own program, run as a process of its own (for our path, whole process).
inline Sample runSelf(const QStringList& arguments, const ProcessOptions& options = {}) {
    return runProcess(QCoreApplication::applicationFilePath(), arguments, options);
}

// Runs work in this process: its wall time and this process's processor time over it (all
// threads). Its peak memory is measured apart (see Side::peakMB).
inline Sample runInProcess(const std::function<bool()>& work) {
    Sample sample;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer clock;
    clock.start();
    sample.ok = work();
    sample.ms = double(clock.nsecsElapsed()) / 1e6;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    sample.cpuSeconds =
        seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) - seconds(before.ru_stime);
    return sample;
}

// Makes files and folders durable as our writes do: an fsync of each (a file written on its
// own is synced with its folder).
inline bool fsyncPaths(const QStringList& paths) {
    bool synced = true;
    for (const QString& path : paths) {
        const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        synced = fd >= 0 && ::fsync(fd) == 0 && synced;
        if (fd >= 0) ::close(fd);
    }
    return synced;
}

// Makes everything written on the file system of folder durable, then the folder: what our
// batches do at their end (syncfs, then an fsync of the folder).
inline bool syncFileSystemOf(const QString& folder) {
    const int fd = ::open(folder.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::syncfs(fd) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// A reference's round made as durable as ours: flush (fsyncPaths or syncFileSystemOf) runs
// after it, and its time counts in the round.
inline Sample withFlush(Sample sample, const std::function<bool()>& flush) {
    QElapsedTimer clock;
    clock.start();
    sample.ok = flush() && sample.ok;
    sample.ms += double(clock.nsecsElapsed()) / 1e6;
    return sample;
}

// What a comparison measures of each round.
enum class Metric { wallTime, processorTime };

// One side of a comparison.
struct Side {
    QString name;
    std::function<void()> prepare;  // before each round, not measured (may be empty)
    std::function<Sample()> run;    // one round
    // The side's peak memory in MB, measured apart (a side that runs in this process runs once
    // more in a process of its own for it). Empty: the largest peak of its rounds.
    std::function<double()> peakMB;
};

struct Comparison {
    QString title;
    QString processModel;  // e.g. "whole process vs whole process"
    QString durability;    // e.g. "both flush (fsync of file and folder)", "neither flushes"
    Side ours;
    Side reference;
    int rounds = 7;
    Metric metric = Metric::wallTime;
};

// The rounds of one side in the comparison's metric (ms, or s of processor time).
struct SideFigures {
    QList<double> values;
    double peakMB = 0;
    double treePeakMB = 0;
    double median() const {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.isEmpty()) return 0;
        const qsizetype middle = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
    double minimum() const { return values.isEmpty() ? 0 : *std::min_element(values.cbegin(), values.cend()); }
    double maximum() const { return values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend()); }
};

struct Result {
    QString title;
    Metric metric = Metric::wallTime;
    QString oursName;
    QString referenceName;
    SideFigures ours;
    SideFigures reference;
    bool ok = false;
    QString failure;
    double ratio() const { return reference.median() > 0 ? ours.median() / reference.median() : 0; }
};

inline const char* unitOf(Metric metric) {
    return metric == Metric::wallTime ? "ms" : "s CPU";
}

inline void printSide(const char* name, const SideFigures& side, Metric metric) {
    const int decimals = metric == Metric::wallTime ? 1 : 3;
    std::printf("  %-12s median %10.*f %s  (min %.*f, max %.*f)  peak %7.1f MB", name, decimals, side.median(),
                unitOf(metric), decimals, side.minimum(), decimals, side.maximum(), side.peakMB);
    if (side.treePeakMB > 0) std::printf("  with its children %7.1f MB", side.treePeakMB);
    std::printf("\n");
}

inline void printResult(const Result& result) {
    if (!result.ok) {
        std::printf("  FAILED: %s\n", qPrintable(result.failure));
        return;
    }
    printSide(qPrintable(result.oursName), result.ours, result.metric);
    printSide(qPrintable(result.referenceName), result.reference, result.metric);
    std::printf("  ratio ours / %s: %.3f (%s)", qPrintable(result.referenceName), result.ratio(),
                result.metric == Metric::wallTime ? "median wall time" : "median processor time");
    if (result.reference.peakMB > 0)
        std::printf("; peak memory ours / %s: %.2f", qPrintable(result.referenceName),
                    result.ours.peakMB / result.reference.peakMB);
    std::printf("\n");
    std::fflush(stdout);
}

// Runs the comparison: one round of each side first to warm the file cache (not counted), then
// `rounds` rounds of both, interleaved, taking turns at going first. Prints and gives the
// figures; a failed round ends it (ok false).
inline Result compare(const Comparison& comparison) {
    Result result;
    result.title = comparison.title;
    result.metric = comparison.metric;
    result.oursName = comparison.ours.name;
    result.referenceName = comparison.reference.name;
    std::printf("\n== %s\n  %s; durability: %s; %d interleaved rounds\n", qPrintable(comparison.title),
                qPrintable(comparison.processModel), qPrintable(comparison.durability), comparison.rounds);
    std::fflush(stdout);
    const auto round = [&](const Side& side, SideFigures* figures) {
        if (side.prepare) side.prepare();
        const Sample sample = side.run();
        if (!sample.ok) {
            result.failure = side.name + QStringLiteral(" failed");
            return false;
        }
        if (figures) {
            figures->values << (comparison.metric == Metric::wallTime ? sample.ms : sample.cpuSeconds);
            figures->peakMB = std::max(figures->peakMB, sample.peakMB);
            figures->treePeakMB = std::max(figures->treePeakMB, sample.treePeakMB);
        }
        return true;
    };
    if (!round(comparison.ours, nullptr) || !round(comparison.reference, nullptr)) {
        printResult(result);
        return result;
    }
    for (int i = 0; i < comparison.rounds; ++i) {
        const bool oursFirst = i % 2 == 0;
        const Side& first = oursFirst ? comparison.ours : comparison.reference;
        const Side& second = oursFirst ? comparison.reference : comparison.ours;
        if (!round(first, oursFirst ? &result.ours : &result.reference) ||
            !round(second, oursFirst ? &result.reference : &result.ours)) {
            printResult(result);
            return result;
        }
    }
    if (comparison.ours.peakMB) result.ours.peakMB = comparison.ours.peakMB();
    if (comparison.reference.peakMB) result.reference.peakMB = comparison.reference.peakMB();
    result.ok = true;
    printResult(result);
    return result;
}

// One line per comparison, for the notes: the medians, the ratio and both peaks.
inline void printSummary(const QList<Result>& results) {
    std::printf("\n%-52s %12s %12s %7s %10s %10s\n", "comparison", "ours", "reference", "ratio", "ours MB", "ref MB");
    for (const Result& result : results) {
        if (!result.ok) {
            std::printf("%-52s FAILED (%s)\n", qPrintable(result.title), qPrintable(result.failure));
            continue;
        }
        const QString unit = QString::fromLatin1(unitOf(result.metric));
        std::printf("%-52s %12s %12s %7.3f %10.1f %10.1f\n", qPrintable(result.title),
                    qPrintable(QString::number(result.ours.median(), 'f', 3) + ' ' + unit),
                    qPrintable(QString::number(result.reference.median(), 'f', 3) + ' ' + unit), result.ratio(),
                    result.ours.peakMB, result.reference.peakMB);
    }
    std::fflush(stdout);
}

// The exit status of a benchmark: 0 when every comparison ran.
inline int exitStatus(const QList<Result>& results) {
    return std::all_of(results.cbegin(), results.cend(), [](const Result& result) { return result.ok; }) ? 0 : 1;
}

}  // namespace BenchSupport
