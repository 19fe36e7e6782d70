// A batch's free names: one read of the folder, then the same names freeDestination gives,
// with every name handed out counted as taken.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "documents/FreeNames.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"
#include "support/TestMain.h"

class FreeNamesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void handsOutTheNamesFreeDestinationWould() {
        QTemporaryDir dir;
        for (const char* name : {"PDF 1.pdf", "PDF 1 (2).pdf", ".hidden.pdf"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("Dangling.pdf")));
        const QUrl folder = fileURLWithPath(dir.path());
        FreeNames names(folder);
        for (const char* name : {"PDF 1.pdf", ".hidden.pdf", "Dangling.pdf", "Fresh.pdf"})
            QCOMPARE(lastPathComponent(names.take(name)),
                     lastPathComponent(LocalFileManager().freeDestination(folder, name)));
        // Names already handed out are taken, also those without an extension.
        QCOMPARE(lastPathComponent(names.take("PDF 1.pdf")), QStringLiteral("PDF 1 (4).pdf"));
        QCOMPARE(lastPathComponent(names.take("Fresh.pdf")), QStringLiteral("Fresh (2).pdf"));
        QCOMPARE(lastPathComponent(names.take("Notes")), QStringLiteral("Notes"));
        QCOMPARE(lastPathComponent(names.take("Notes")), QStringLiteral("Notes (2)"));
    }
};

TAVRICK_TEST_MAIN(FreeNamesTest)
#include "test_free_names.moc"
