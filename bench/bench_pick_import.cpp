// Picking one 256 MB PDF for a tool: the picker's private copy, the copy into the Documents
// directory (the file's own earlier copy is replaced), the private copy removed; against `cp` of
// the same file. Whole process against whole process (our pick runs in a process of this
// binary); neither flushes (the pick's copies are left to the page cache, as cp's is).
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include "documents/PickedFileCopy.h"
#include "platform/foundation/URL.h"
#include "platform/ui/UIDocumentPickerViewController.h"

namespace {

constexpr qint64 kMegabytes = 256;

struct Sample {
    QTemporaryDir dir;
    QString path = dir.filePath("Large scan.pdf");
    Sample() {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write("%PDF-1.7\n");
        QByteArray block(1 << 20, 'x');
        for (qint64 i = 0; i < kMegabytes; ++i) file.write(block);
    }
};

Sample& sample() {
    static Sample instance;
    return instance;
}

struct CopyingDelegate : UIDocumentPickerDelegate {
    bool copied = false;
    void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController*, const QList<QUrl>& urls) override {
        copied = !copyPickedFileToDocuments(urls.first()).isEmpty();
    }
};

bool pickOnce(const QString& path) {
    CopyingDelegate delegate;
    UIDocumentPickerViewController picker({UTType::pdf}, UIDocumentPickerMode::importCopy);
    picker.setDelegate(&delegate);
    picker.pickDocumentsAtURLs({fileURLWithPath(path)});
    return delegate.copied;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--pick") == 0) {
        // One pick in a process of its own (the parent's Documents directory).
        QApplication app(argc, argv);
        return pickOnce(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    // The copies go into a throw-away Documents directory, never the user's.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString target = sample().dir.filePath("cp target.pdf");
    BenchSupport::Comparison pick;
    pick.title = QStringLiteral("pick a 256 MB PDF for a tool");
    pick.processModel = QStringLiteral("whole process vs whole process");
    pick.durability = QStringLiteral("neither flushes");
    pick.ours = {QStringLiteral("ours"), {}, [] { return BenchSupport::runSelf({"--pick", sample().path}); }, {}};
    pick.reference = {QStringLiteral("cp"),
                      [&] { QFile::remove(target); },
                      [&] {
                          return BenchSupport::runProcess("cp", {sample().path, target});
                      },
                      {}};
    const BenchSupport::Result result = BenchSupport::compare(pick);
    BenchSupport::printSummary({result});
    return BenchSupport::exitStatus({result});
}
