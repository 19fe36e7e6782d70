// A split writes many documents in one batch. Killed in the middle, it leaves only complete
// documents under real names. The test runs itself as the worker that gets killed.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "documents/LocalFileManager.h"
#include "pagetools/PageGroupSplit.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFFixtures.h"
#include "support/TestMain.h"

namespace {

const char* const kWorkerFlag = "--split-until-killed";

QString appFolder() {
    return QDir::cleanPath(urlPath(LocalFileManager().rootFolderURL()));
}

// The worker: splits the PDF at path into single pages, again and again, until it is killed.
int splitUntilKilled(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const auto source = PDFDocument::fromPath(QString::fromLocal8Bit(argv[2]));
    if (!source) return 2;
    QList<QList<int>> groups;
    for (int i = 0; i < source->pageCount(); ++i) groups.append(QList<int>{i});
    for (;;) writePageGroups(*source, groups);
}

}  // namespace

class SplitBatchTest : public QObject {
    Q_OBJECT

    QTemporaryDir picks_;

private Q_SLOTS:
    void aKillDuringTheBatchLeavesOnlyCompleteDocuments() {
        QStringList texts;
        for (int i = 0; i < 200; ++i) texts << QStringLiteral("Page %1 of a long document that is split").arg(i + 1);
        const QString source = picks_.filePath("Long.pdf");
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(PDFFixtures::textPDF(texts));
        file.close();
        QDir(appFolder()).removeRecursively();

        QProcess worker;
        worker.start(QCoreApplication::applicationFilePath(), {kWorkerFlag, source});
        QVERIFY(worker.waitForStarted());
        QDir folder(appFolder());
        QTRY_VERIFY_WITH_TIMEOUT(folder.entryList({"*.pdf"}, QDir::Files).size() >= 150, 60000);
        ::kill(pid_t(worker.processId()), SIGKILL);
        QVERIFY(worker.waitForFinished());

        // Every visible file is a document of one page; what was cut short stays hidden.
        const QStringList left = folder.entryList(QDir::Files);
        QVERIFY(left.size() >= 150);
        for (const QString& name : left) {
            QVERIFY2(name.endsWith(".pdf"), qPrintable(name));
            const auto document = PDFDocument::fromPath(folder.filePath(name));
            QVERIFY2(document && document->pageCount() == 1, qPrintable(name));
        }
        QVERIFY(folder.entryList(QDir::Files | QDir::Hidden).size() <= left.size() + 1);
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], kWorkerFlag) == 0) return splitUntilKilled(argc, argv);
    TestSupport::isolateUserFolders();
    QApplication app(argc, argv);
    SplitBatchTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_split_batch.moc"
