#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include "documents/LocalFileManager.h"
#include "pagetools/MergedDocument.h"
#include "pagetools/PageGroupSplit.h"
#include "pagetools/PageImage.h"
#include "pagetools/PagesDocument.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "support/TestMain.h"

// Every page tool against qpdf's own page copy (`qpdf in.pdf --pages ...`) on small documents of
// the kinds real files are made of: the same text, the same drawing pixel for pixel, the form
// fields with their values, the layers with their states, links landing on the same pages, a
// version no lower than the source's, object streams where qpdf keeps them, and a size within
// 1.2 times qpdf's.
namespace {

enum class Tool { merge, split, deletePages, organize };

// An output of a tool and the qpdf arguments that make the same pages.
struct Output {
    QString path;
    QStringList reference;
};

QString appFolder() {
    return QDir::cleanPath(urlPath(LocalFileManager().rootFolderURL()));
}

QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        (process.exitCode() != 0 && !(program == "qpdf" && process.exitCode() == 3)))
        qWarning().noquote() << program << arguments.join(' ') << process.readAllStandardError();
    return process.readAllStandardOutput();
}

// Each page drawn at 40 pixels per inch.
QList<QImage> drawing(const QString& pdf, const QString& prefix) {
    run("pdftoppm", {"-r", "40", "-png", pdf, prefix});
    QList<QImage> pages;
    const QFileInfo info(prefix);
    for (const QString& name : QDir(info.path()).entryList({info.fileName() + "-*.png"}, QDir::Files, QDir::Name))
        pages.append(QImage(info.path() + "/" + name).convertToFormat(QImage::Format_RGB32));
    return pages;
}

// The value under key, null when object is no dictionary.
QPDFObjectHandle entry(QPDFObjectHandle object, const std::string& key) {
    return object.isDictionary() ? object.getKey(key) : QPDFObjectHandle::newNull();
}

struct Reading {
    std::shared_ptr<QPDF> pdf = std::make_shared<QPDF>();
    explicit Reading(const QString& path) {
        pdf->setSuppressWarnings(true);
        pdf->processFile(path.toLocal8Bit().constData());
    }
};

// Every terminal field as "value | appearance state of each widget", sorted; and how many
// names they have (the buttons of a radio group share theirs).
QStringList fieldValues(QPDF& pdf, qsizetype& names) {
    QPDFAcroFormDocumentHelper form(pdf);
    QStringList values;
    QStringList fullNames;
    for (QPDFFormFieldObjectHelper field : form.getFormFields()) {
        QString value = QString::fromStdString(field.getValueAsString());
        for (QPDFAnnotationObjectHelper widget : form.getAnnotationsForField(field))
            value += " | " + QString::fromStdString(widget.getAppearanceState());
        values << value;
        fullNames << QString::fromStdString(field.getFullyQualifiedName());
    }
    fullNames.removeDuplicates();
    names = fullNames.size();
    values.sort();
    return values;
}

bool needsAppearances(QPDF& pdf) {
    return QPDFAcroFormDocumentHelper(pdf).getNeedAppearances();
}

// The layer names listed on and off in the default configuration.
QString layerStates(QPDF& pdf) {
    QPDFObjectHandle config = entry(pdf.getRoot().getKey("/OCProperties"), "/D");
    QStringList states;
    for (const char* key : {"/ON", "/OFF"}) {
        QStringList names;
        QPDFObjectHandle layers = entry(config, key);
        if (layers.isArray()) {
            for (QPDFObjectHandle layer : layers.aitems())
                if (entry(layer, "/Name").isString())
                    names << QString::fromStdString(layer.getKey("/Name").getUTF8Value());
        }
        names.sort();
        states << QString(key) + " " + names.join(',');
    }
    return states.join("; ");
}

QPDFObjectHandle namedDestination(QPDF& pdf, QPDFObjectHandle name) {
    QPDFObjectHandle found;
    if (name.isName()) {
        found = entry(pdf.getRoot().getKey("/Dests"), name.getName());
    } else if (name.isString()) {
        QPDFObjectHandle tree = entry(pdf.getRoot().getKey("/Names"), "/Dests");
        if (!tree.isDictionary() || !QPDFNameTreeObjectHelper(tree, pdf).findObject(name.getUTF8Value(), found))
            return QPDFObjectHandle::newNull();
    }
    return found.isDictionary() ? found.getKey("/D") : found;
}

// For each page, the page (from 1, 0 for none) each of its links lands on.
QString linkTargets(QPDF& pdf) {
    QStringList pages;
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        QStringList targets;
        QPDFObjectHandle annotations = page.getKey("/Annots");
        if (!annotations.isArray()) continue;
        for (QPDFObjectHandle link : annotations.aitems()) {
            if (!link.getKey("/Subtype").isNameAndEquals("/Link")) continue;
            QPDFObjectHandle dest = link.hasKey("/Dest") ? link.getKey("/Dest") : entry(link.getKey("/A"), "/D");
            if (!dest.isArray()) dest = namedDestination(pdf, dest);
            QPDFObjectHandle target = dest.isArray() ? dest.getArrayItem(0) : QPDFObjectHandle::newNull();
            targets << QString::number(target.isPageObject() ? pdf.findPage(target) + 1 : 0);
        }
        pages << targets.join(',');
    }
    return pages.join(" / ");
}

bool hasObjectStreams(QPDF& pdf) {
    for (const auto& [id, entry] : pdf.getXRefTable()) {
        if (entry.getType() == 2) return true;
    }
    return false;
}

// The later of the header's and the catalog's version.
QString effectiveVersion(QPDF& pdf) {
    QString version = QString::fromStdString(pdf.getPDFVersion());
    QPDFObjectHandle declared = pdf.getRoot().getKey("/Version");
    if (declared.isName()) version = std::max(version, QString::fromStdString(declared.getName().substr(1)));
    return version;
}

// Compares ours with qpdf's output of the reference arguments. Where qpdf's link targets are not
// what the pages should keep (qpdf drops those of a merge's further files), `links` says them.
void compareWithQpdf(const QString& ours, const QStringList& reference, const QString& links, const QString& work) {
    const QString theirs = work + "/reference.pdf";
    QFile::remove(theirs);
    run("qpdf", reference + QStringList{theirs});
    QVERIFY2(QFile::exists(theirs), qPrintable(reference.join(' ')));
    const QString what = QFileInfo(ours).fileName() + " against qpdf " + reference.join(' ');

    QCOMPARE(run("pdftotext", {ours, "-"}), run("pdftotext", {theirs, "-"}));
    const QList<QImage> ourPages = drawing(ours, work + "/ours");
    const QList<QImage> theirPages = drawing(theirs, work + "/theirs");
    QCOMPARE(ourPages.size(), theirPages.size());
    for (qsizetype i = 0; i < ourPages.size(); ++i) QVERIFY2(ourPages[i] == theirPages[i], qPrintable(what));
    for (const QString& name : QDir(work).entryList({"*.png"})) QFile::remove(work + "/" + name);

    Reading ourReading(ours), theirReading(theirs);
    qsizetype ourNames = 0, theirNames = 0;
    QCOMPARE(fieldValues(*ourReading.pdf, ourNames), fieldValues(*theirReading.pdf, theirNames));
    QCOMPARE(ourNames, theirNames);
    QCOMPARE(needsAppearances(*ourReading.pdf), needsAppearances(*theirReading.pdf));
    QCOMPARE(layerStates(*ourReading.pdf), layerStates(*theirReading.pdf));
    QCOMPARE(linkTargets(*ourReading.pdf), links.isEmpty() ? linkTargets(*theirReading.pdf) : links);
    QVERIFY2(effectiveVersion(*ourReading.pdf) >= effectiveVersion(*theirReading.pdf), qPrintable(what));
    QCOMPARE(hasObjectStreams(*ourReading.pdf), hasObjectStreams(*theirReading.pdf));
    const qint64 ourSize = QFileInfo(ours).size(), theirSize = QFileInfo(theirs).size();
    QVERIFY2(ourSize <= theirSize * 6 / 5,
             qPrintable(QString("%1: %2 bytes, qpdf %3").arg(what).arg(ourSize).arg(theirSize)));
}

// qpdf's page list of the pages (from 0), as "1,3,2".
QString pageRange(const QList<int>& pages) {
    QStringList numbers;
    for (int page : pages) numbers << QString::number(page + 1);
    return numbers.join(',');
}

QStringList pdfsInAppFolder() {
    QStringList paths;
    for (const QString& name : QDir(appFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Name))
        paths << appFolder() + "/" + name;
    return paths;
}

}  // namespace

class TestPageCopy : public QObject {
    Q_OBJECT

    QTemporaryDir fixtures_;
    QTemporaryDir work_;

    QString fixture(const QString& name) const { return fixtures_.filePath(name); }

    // Runs the tool on the fixture files and gives each output with its qpdf reference.
    QList<Output> runTool(Tool tool, const QStringList& files, const QList<QList<int>>& groups) {
        QList<Output> outputs;
        const QString source = fixture(files.first());
        switch (tool) {
        case Tool::merge: {
            // qpdf keeps only its primary file's layer settings: the one with layers is primary.
            QList<QUrl> urls;
            QStringList reference{fixture(files.contains("layers.pdf") ? "layers.pdf" : files.first()), "--pages"};
            for (const QString& file : files) {
                urls << QUrl::fromLocalFile(fixture(file));
                reference << fixture(file);
            }
            const QString path = work_.filePath("merged.pdf");
            mergedDocument(urls)->saveToURL(QUrl::fromLocalFile(path));
            outputs.append({path, reference << "--"});
            break;
        }
        case Tool::split: {
            const std::shared_ptr<PDFDocument> document = PDFDocument::fromPath(source);
            if (!document || !writePageGroups(*document, groups).succeeded()) return {};
            const QStringList written = pdfsInAppFolder();
            if (written.size() != groups.size()) return {};
            // The parts are named "... -k.pdf": in name order 1, 10, 11, 2 ... for many parts.
            for (qsizetype k = 0; k < groups.size(); ++k) {
                const QString suffix = QString("-%1.pdf").arg(k + 1);
                const auto part = std::find_if(written.begin(), written.end(),
                                               [&](const QString& path) { return path.endsWith(suffix); });
                outputs.append({*part, {source, "--pages", ".", pageRange(groups[k]), "--"}});
            }
            break;
        }
        case Tool::deletePages:
        case Tool::organize: {
            const QList<PageImage> pages = loadPageImages(source);
            QList<PageImage> kept;
            for (int index : groups.first()) kept << pages.at(index);
            const PagesDocumentWrite write = writePagesDocument(kept, LocalFileManager(), "Kept.pdf");
            if (!write.succeeded()) return {};
            outputs.append({urlPath(write.destination), {source, "--pages", ".", pageRange(groups.first()), "--"}});
            break;
        }
        }
        return outputs;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(fixtures_.isValid() && work_.isValid());
        QProcess maker;
        maker.start("/usr/bin/python3", {QString(TEST_DATA_DIR) + "/pagecopy/make_fixtures.py", fixtures_.path()});
        QVERIFY(maker.waitForFinished(60000));
        QVERIFY2(maker.exitCode() == 0, maker.readAllStandardError().constData());
        // The merge reads two copies of one file, as it reads its picked files' copies.
        QVERIFY(QFile::copy(fixture("form.pdf"), fixture("form copy.pdf")));
        QVERIFY(QFile::copy(fixture("layers.pdf"), fixture("layers copy.pdf")));
        QVERIFY(QFile::copy(fixture("links.pdf"), fixture("links copy.pdf")));
    }

    void init() {
        QDir(appFolder()).removeRecursively();
        QDir().mkpath(appFolder());
    }

    void toolsCopyPagesAsQpdfDoes_data() {
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<QList<int>>>("groups");
        QTest::addColumn<QString>("links");  // for each page with links, the pages they land on
        const QList<QList<int>> none;
        for (const QString& file : QStringList{"form.pdf", "layers.pdf", "links.pdf", "boxes.pdf", "shared.pdf"}) {
            const int count = file == "shared.pdf" ? 4 : file == "links.pdf" ? 3 : 2;
            QList<QList<int>> single;
            for (int page = 0; page < count; ++page) single.append(QList<int>{page});
            QTest::addRow("split %s", qPrintable(file)) << Tool::split << QStringList{file} << single << QString();
        }
        QTest::addRow("fixed ranges, shared resources")
            << Tool::split << QStringList{"shared.pdf"} << QList<QList<int>>{{0, 1, 2}, {3}} << QString();
        QTest::addRow("fixed ranges, links")
            << Tool::split << QStringList{"links.pdf"} << QList<QList<int>>{{0, 1}, {2}} << QString();
        QTest::addRow("delete the first form page")
            << Tool::deletePages << QStringList{"form.pdf"} << QList<QList<int>>{{1}} << QString();
        QTest::addRow("delete a linked-to page")
            << Tool::deletePages << QStringList{"links.pdf"} << QList<QList<int>>{{0, 2}} << QString();
        QTest::addRow("delete a shared-resource page")
            << Tool::deletePages << QStringList{"shared.pdf"} << QList<QList<int>>{{1, 2, 3}} << QString();
        QTest::addRow("organize links") << Tool::organize << QStringList{"links.pdf"} << QList<QList<int>>{{2, 0, 1}}
                                        << QString();
        QTest::addRow("organize layers") << Tool::organize << QStringList{"layers.pdf"} << QList<QList<int>>{{1, 0}}
                                         << QString();
        QTest::addRow("organize form") << Tool::organize << QStringList{"form.pdf"} << QList<QList<int>>{{1, 0}}
                                       << QString();
        QTest::addRow("merge two copies of a form")
            << Tool::merge << QStringList{"form.pdf", "form copy.pdf"} << none << QString();
        QTest::addRow("merge layers and links")
            << Tool::merge << QStringList{"layers.pdf", "links.pdf"} << none << "5,4,5 / 3,4";
        QTest::addRow("merge links and layers")
            << Tool::merge << QStringList{"links.pdf", "layers.pdf"} << none << "3,2,3 / 1,2";
        // The second file's names are taken by the first's: its links follow its renamed ones.
        QTest::addRow("merge two copies of named links")
            << Tool::merge << QStringList{"links.pdf", "links copy.pdf"} << none << "3,2,3 / 1,2 / 6,5,6 / 4,5";
        QTest::addRow("merge shared, boxes and form")
            << Tool::merge << QStringList{"shared.pdf", "boxes.pdf", "form.pdf"} << none << QString();
    }

    void toolsCopyPagesAsQpdfDoes() {
        QFETCH(Tool, tool);
        QFETCH(QStringList, files);
        QFETCH(QList<QList<int>>, groups);
        QFETCH(QString, links);
        const QList<Output> outputs = runTool(tool, files, groups);
        QVERIFY(!outputs.isEmpty());
        for (const Output& output : outputs) {
            compareWithQpdf(output.path, output.reference, links, work_.path());
            if (QTest::currentTestFailed()) return;
        }
    }

    // qpdf keeps only its primary file's layer settings, so here the pages are held against
    // their source: the second document's layers keep their states next to the first's.
    void mergeKeepsTheLayersOfEachDocument() {
        const QString merged = work_.filePath("layers twice.pdf");
        QVERIFY(mergedDocument(
                    {QUrl::fromLocalFile(fixture("layers.pdf")), QUrl::fromLocalFile(fixture("layers copy.pdf"))})
                    ->writeToURL(QUrl::fromLocalFile(merged)));
        const QByteArray sourceText = run("pdftotext", {fixture("layers.pdf"), "-"});
        QCOMPARE(run("pdftotext", {merged, "-"}), sourceText + sourceText);
        const QList<QImage> source = drawing(fixture("layers.pdf"), work_.filePath("source"));
        QCOMPARE(drawing(merged, work_.filePath("merged")), source + source);
        QCOMPARE(layerStates(*Reading(merged).pdf), QString("/ON Shown,Shown; /OFF Hidden,Hidden"));
    }
};

TAVRICK_TEST_MAIN(TestPageCopy)
#include "test_page_copy.moc"
