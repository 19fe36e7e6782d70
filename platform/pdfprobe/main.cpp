// tavrick-pdf-probe: opens one PDF file for the app and says what a list shows of it (see
// platform/pdf/PDFProbeProtocol.h). The app runs it as a process of its own and kills it when it
// overruns the open budget, so a file that makes a reader loop, recurse or allocate without end
// costs only this process.

#include <sys/resource.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <new>
#include <optional>

#include "platform/foundation/CoreDumps.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFOpenBudget.h"
#include "platform/pdf/PDFProbeProtocol.h"

namespace {

void limit(int resource, rlim_t value) {
    const rlimit bound{value, value};
    setrlimit(resource, &bound);
}

void answer(const PDFFileSummary& summary) {
    const QByteArray bytes = PDFProbeProtocol::encode(summary);
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    fflush(stdout);
}

// Out of memory is the budget running out, not a broken file: say so before the allocation fails
// somewhere that cannot recover.
void answerOutOfMemory() {
    static const char line[] = "tavrick-pdf-probe overBudget 0 0\n";
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, line, sizeof line - 1);
    _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    limit(RLIMIT_DATA, rlim_t(pdfProbeMemoryLimit));
    switchCoreDumpsOff();
    std::set_new_handler(answerOutOfMemory);
    QCoreApplication application(argc, argv);
    PDFOpenBudget::trustInProcessOpens();

    QSize thumbnailSize;
    QString path;
    bool passwordOnInput = false;
    const QStringList arguments = application.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == "--thumbnail" && i + 2 < arguments.size()) {
            thumbnailSize = QSize(arguments[i + 1].toInt(), arguments[i + 2].toInt());
            i += 2;
        } else if (argument == "--cpu-seconds" && i + 1 < arguments.size()) {
            limit(RLIMIT_CPU, rlim_t(qMax(1, arguments[++i].toInt())));
        } else if (argument == "--password-on-stdin") {
            passwordOnInput = true;
        } else if (argument == "--" && i + 1 < arguments.size()) {
            path = arguments[++i];
        } else {
            path = argument;
        }
    }
    if (path.isEmpty()) {
        fprintf(stderr,
                "usage: tavrick-pdf-probe [--thumbnail W H] [--cpu-seconds N] "
                "[--password-on-stdin] (PATH | -)\n");
        return 2;
    }

    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
    std::optional<QString> password;
    if (passwordOnInput) {
        const qsizetype length = input.readLine(32).trimmed().toLongLong();
        password = QString::fromUtf8(input.read(qMax<qsizetype>(0, length)));
    }
    std::shared_ptr<PDFDocument> document =
        path == "-" ? PDFDocument::fromData(input.readAll()) : PDFDocument::fromPath(path);
    if (document && password) document->unlockWithPassword(*password);
    answer(PDFProbeProtocol::summarize(document, thumbnailSize));
    return 0;
}
