// Opening a document of 100,000 pages against qpdf doing the same work: the file parsed and its
// page list made (qpdf's QPDF::processFile + getAllPages). Each open runs in a fresh child
// process of this one, ours and qpdf's in turn, so both pay the same start and their peak memory
// is their own (wait4's maximum resident size). Ours is PDFDocument::fromPath as the app calls
// it (the helper's check, then the open in process) and the open in process alone; qpdf's command
// line `qpdf --show-npages` is shown too, though it only reads the tree's /Count.
//
// Printed: median seconds with min-max, peak memory of each, and the ratio to qpdf.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <qpdf/QPDF.hh>
#include <vector>

#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFOpenBudget.h"
#include "platform/pdf/PDFProbeProcess.h"
#include "tests/platform/pdf/PDFFixtures.h"

namespace {

constexpr int kPages = 100000;
constexpr int kRounds = 7;

// A valid document of `pages` pages in one flat page tree, all drawing the same small content,
// as a merge of large documents writes it.
QByteArray pagesSharingTheirContent(int pages) {
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", {}, PDFFixtures::streamObject("0 0 m 200 200 l S")};
    QByteArray kids;
    for (int page = 0; page < pages; ++page) {
        kids += QByteArray::number(4 + page) + " 0 R ";
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 3 0 R >>";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    return PDFFixtures::rawPDF(objects);
}

struct Run {
    double seconds = 0;
    double peakMB = 0;
    bool ok = false;
};

// Runs `work` in a child process; its exit status 0 is success.
Run inChild(const std::function<bool()>& work) {
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) _exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {timer.elapsed() / 1000.0, usage.ru_maxrss / 1024.0, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

Run commandLine(const QString& path) {
    return inChild([&] {
        const QByteArray file = QFile::encodeName(path);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        execlp("qpdf", "qpdf", "--show-npages", file.constData(), nullptr);
        return false;
    });
}

struct Contender {
    const char* name;
    std::function<Run(const QString&)> open;
    std::vector<Run> runs;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const QString path = QDir::temp().filePath("tavrick-bench-open-100000-pages.pdf");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write(pagesSharingTheirContent(kPages));
    }
    std::vector<Contender> contenders{
        {"qpdf: processFile + getAllPages",
         [](const QString& file) {
             return inChild([&] {
                 QPDF qpdf;
                 qpdf.processFile(QFile::encodeName(file).constData());
                 return qpdf.getAllPages().size() == size_t(kPages);
             });
         },
         {}},
        {"ours: fromPath (check + open)",
         [](const QString& file) {
             return inChild([&] {
                 const auto document = PDFDocument::fromPath(file);
                 return document && document->pageCount() == kPages;
             });
         },
         {}},
        {"ours: open in process only",
         [](const QString& file) {
             return inChild([&] {
                 PDFOpenBudget::trustInProcessOpens();
                 const auto document = PDFDocument::fromPath(file);
                 return document && document->pageCount() == kPages;
             });
         },
         {}},
        {"qpdf --show-npages (/Count only)", commandLine, {}},
    };
    for (int round = 0; round < kRounds; ++round)
        for (Contender& contender : contenders) contender.runs.push_back(contender.open(path));

    std::printf("opening %d pages (%lld MB), %d rounds interleaved, each in a fresh process\n", kPages,
                static_cast<long long>(QFile(path).size() >> 20), kRounds);
    std::printf("%-36s %9s %17s %9s %8s %s\n", "", "median s", "min-max s", "peak MB", "/ qpdf", "all opened");
    const double reference = median([&] {
        std::vector<double> seconds;
        for (const Run& run : contenders.front().runs) seconds.push_back(run.seconds);
        return seconds;
    }());
    for (const Contender& contender : contenders) {
        std::vector<double> seconds, peaks;
        bool all = true;
        for (const Run& run : contender.runs) {
            seconds.push_back(run.seconds);
            peaks.push_back(run.peakMB);
            all = all && run.ok;
        }
        const auto [low, high] = std::minmax_element(seconds.begin(), seconds.end());
        std::printf("%-36s %9.3f %8.3f-%-8.3f %9.1f %8.2f %s\n", contender.name, median(seconds), *low, *high,
                    *std::max_element(peaks.begin(), peaks.end()), median(seconds) / reference, all ? "yes" : "NO");
    }
    std::printf("(the check runs in the helper %s, whose memory is its own)\n", qPrintable(pdfProbeExecutable()));
    QFile::remove(path);
    return 0;
}
