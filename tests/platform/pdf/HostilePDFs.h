#pragma once

// PDFs made to hurt a reader: page trees too deep or not a tree, a page tree of very many kids,
// a page that takes a renderer very long to draw, absurd page boxes, a decompression bomb. Each
// is a few lines of hand-written PDF, made by the test that uses it.

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>

#include "PDFFixtures.h"

namespace HostilePDFs {

// One 200-point page under `levels` nested page-tree nodes.
inline QByteArray deepPageTree(int levels) {
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>"};
    for (int level = 0; level < levels; ++level) {
        const int self = 2 + level;
        const QByteArray parent = level == 0 ? "" : " /Parent " + QByteArray::number(self - 1) + " 0 R";
        objects << "<< /Type /Pages /Kids [" + QByteArray::number(self + 1) + " 0 R] /Count 1" + parent + " >>";
    }
    objects << "<< /Type /Page /Parent " + QByteArray::number(levels + 1) + " 0 R /MediaBox [0 0 200 200] >>";
    return PDFFixtures::rawPDF(objects);
}

// A page-tree node whose kids lead back up to the root.
inline QByteArray cyclicPageTree() {
    return PDFFixtures::rawPDF({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                                "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>"});
}

// A first page in reach of the root, and beside it a branch of `levels` nodes above one more page.
inline QByteArray pageBesideDeepBranch(int levels) {
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"};
    for (int level = 0; level < levels; ++level) {
        const int self = 4 + level;
        objects << "<< /Type /Pages /Kids [" + QByteArray::number(self + 1) + " 0 R] /Count 1 /Parent " +
                       QByteArray::number(level == 0 ? 2 : self - 1) + " 0 R >>";
    }
    objects << "<< /Type /Page /Parent " + QByteArray::number(levels + 3) + " 0 R /MediaBox [0 0 200 200] >>";
    return PDFFixtures::rawPDF(objects);
}

// The same page object listed `times` times in the root's kids.
inline QByteArray pageListedTimes(int times) {
    QByteArray kids;
    for (int i = 0; i < times; ++i) kids += "3 0 R ";
    return PDFFixtures::rawPDF({"<< /Type /Catalog /Pages 2 0 R >>",
                                "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(times) + " >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"});
}

// Three pages, 200, 200 and 300 points wide: the first page object is listed twice.
inline QByteArray repeatedPage() {
    return PDFFixtures::rawPDF({"<< /Type /Catalog /Pages 2 0 R >>",
                                "<< /Type /Pages /Kids [3 0 R 3 0 R 4 0 R] /Count 3 >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>"});
}

// Three pages, 200, 250 and 300 points wide, whose header is blanked, mangled ("%PFD-") or comes
// after the first KiB (what readers search), as files written by careless programs have them.
enum class HeaderDamage { missing, mangled, late };
inline QByteArray withDamagedHeader(HeaderDamage damage) {
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                              "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"};
    for (const int width : {200, 250, 300})
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(width) + " 200] >>";
    const QByteArray pdf = PDFFixtures::rawPDF(objects);
    const qsizetype header = pdf.indexOf('\n') + 1;
    switch (damage) {
    case HeaderDamage::missing: return QByteArray(header - 1, ' ') + '\n' + pdf.mid(header);
    case HeaderDamage::mangled: return QByteArray(pdf).replace(0, 5, "%PFD-");
    case HeaderDamage::late: return QByteArray(1100, '%').append('\n') + pdf;
    }
    return pdf;
}

// `kids` pages, all direct kids of the root, sharing the root's media box.
inline QByteArray widePageTree(int kids) {
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", {}};
    QByteArray list;
    list.reserve(kids * 8);
    for (int i = 0; i < kids; ++i) {
        list += QByteArray::number(3 + i) + " 0 R ";
        objects << "<< /Type /Page /Parent 2 0 R >>";
    }
    objects[1] =
        "<< /Type /Pages /Kids [" + list + "] /Count " + QByteArray::number(kids) + " /MediaBox [0 0 200 200] >>";
    return PDFFixtures::rawPDF(objects);
}

// Three 200-point pages under a page tree that gives count (an entry such as "/Count 100000",
// or none) for them: at the root, or, nested, at a node between the root and the pages.
inline QByteArray wrongPageCount(const QByteArray& count, bool nested = false) {
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>"};
    const QByteArray pages = nested ? "3" : "2";
    if (nested) {
        objects << "<< /Type /Pages /Kids [3 0 R] /Count 3 >>";
        objects << "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R 6 0 R] " + count + " >>";
    } else {
        objects << "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] " + count + " >>";
    }
    for (int page = 0; page < 3; ++page)
        objects << "<< /Type /Page /Parent " + pages + " 0 R /MediaBox [0 0 200 200] >>";
    return PDFFixtures::rawPDF(objects);
}

// Four pages: 200 points square, a reference to an object the file does not have, an object
// that is a number instead of a page, and 300 points square. The page tree gives 250 points.
inline QByteArray missingPageObjects() {
    return PDFFixtures::rawPDF({"<< /Type /Catalog /Pages 2 0 R >>",
                                "<< /Type /Pages /Kids [3 0 R 9 0 R 4 0 R 5 0 R] /Count 4 /MediaBox [0 0 250 250] >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>", "42",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>"});
}

// A small valid document of `pages` pages whose first page draws a form that draws the next form
// four times, `levels` deep: 4^levels drawings for a renderer, a few KB for the file. The other
// pages are empty.
inline QByteArray slowToDraw(int levels = 12, int pages = 1) {
    const int firstOtherPage = 5 + levels;  // after the catalog, tree, first page, its content and the forms
    QByteArray kids = "3 0 R";
    for (int page = 1; page < pages; ++page) kids += ' ' + QByteArray::number(firstOtherPage + page - 1) + " 0 R";
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                              "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>",
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
                              "/Resources << /XObject << /F 5 0 R >> >> >>",
                              PDFFixtures::streamObject("/F Do")};
    for (int level = 0; level < levels; ++level) {
        const bool last = level == levels - 1;
        const QByteArray content = last ? "0 0 1 1 re f" : "/F Do /F Do /F Do /F Do";
        const QByteArray resources =
            last ? "" : "/Resources << /XObject << /F " + QByteArray::number(6 + level) + " 0 R >> >> ";
        objects << "<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] " + resources + "/Length " +
                       QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
    }
    for (int page = 1; page < pages; ++page) objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>";
    return PDFFixtures::rawPDF(objects);
}

// One page with the given page-dictionary entries (boxes) and a black square in its content.
inline QByteArray pageWithBoxes(const QByteArray& boxes) {
    return PDFFixtures::rawPDF({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                "<< /Type /Page /Parent 2 0 R /Contents 4 0 R " + boxes + " >>",
                                PDFFixtures::streamObject("0 g 0 0 50 50 re f")});
}

// A PDF number far beyond a double's range: it reads as infinity.
inline QByteArray beyondDouble() {
    return "1" + QByteArray(400, '0') + ".0";
}

// The bytes followed by `inflatedMB` MiB of blanks, deflated.
inline QByteArray deflatedWithBlanks(const QByteArray& start, int inflatedMB) {
    Pl_Buffer inflated("bomb");
    Pl_Flate deflate("bomb", &inflated, Pl_Flate::a_deflate);
    deflate.write(reinterpret_cast<const unsigned char*>(start.constData()), size_t(start.size()));
    const QByteArray blanks(1 << 20, ' ');
    for (int i = 0; i < inflatedMB; ++i)
        deflate.write(reinterpret_cast<const unsigned char*>(blanks.constData()), size_t(blanks.size()));
    deflate.finish();
    const auto data = inflated.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
}

// A valid document of `pages` 200-point pages, each with a black square in its lower left
// quarter, except page `bombPage` (counted from 0), whose content is a stream that inflates to
// `inflatedMB` MiB of blanks (a few hundred KB in the file) drawn `uses` times: a renderer holds
// it all to draw that page.
inline QByteArray contentBomb(int pages, int bombPage, int inflatedMB, int uses = 1) {
    const int bombObject = 3 + 2 * pages;
    QByteArray kids;
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", {}};
    for (int page = 0; page < pages; ++page) {
        const int pageObject = 3 + 2 * page;
        kids += QByteArray::number(pageObject) + " 0 R ";
        QByteArray contents = QByteArray::number(pageObject + 1) + " 0 R";
        if (page == bombPage) {
            contents = "[";
            for (int use = 0; use < uses; ++use) contents += QByteArray::number(bombObject) + " 0 R ";
            contents += "]";
        }
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " + contents + " >>"
                << PDFFixtures::streamObject("0 g 10 10 80 80 re f");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    const QByteArray stream = deflatedWithBlanks("0 g ", inflatedMB);
    objects << "<< /Filter /FlateDecode /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream +
                   "\nendstream";
    return PDFFixtures::rawPDF(objects);
}

// A valid one-page document whose page's content stream inflates to `inflatedMB` MiB (a line
// drawn, then blanks; about 1/1000 of that in the file): a renderer that holds a page's content
// before it draws holds all of it.
inline QByteArray contentStreamBomb(int inflatedMB) {
    const QByteArray content = deflatedWithBlanks("0 0 m 200 200 l S\n", inflatedMB);
    return PDFFixtures::rawPDF({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
                                "<< /Filter /FlateDecode /Length " + QByteArray::number(content.size()) +
                                    " >>\nstream\n" + content + "\nendstream"});
}

// A valid one-page document whose catalog and page tree lie in an object stream that inflates to
// `inflatedMB` MiB (blanks after the objects, about 1/1000 of that in the file): a reader holds
// all of it before it knows the page tree.
inline QByteArray objectStreamBomb(int inflatedMB) {
    const QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"};
    QByteArray index, body;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        index += QByteArray::number(i + 1) + ' ' + QByteArray::number(body.size()) + ' ';
        body += objects[i] + ' ';
    }
    const QByteArray stream = deflatedWithBlanks(index + body, inflatedMB);

    QByteArray pdf = "%PDF-1.5\n";
    const qsizetype streamOffset = pdf.size();
    pdf += "4 0 obj\n<< /Type /ObjStm /N 3 /First " + QByteArray::number(index.size()) +
           " /Filter /FlateDecode /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream +
           "\nendstream\nendobj\n";
    // Cross-reference stream: type (1 byte), offset or object stream (4), generation or index (2).
    const auto entry = [](int type, qsizetype field, int second) {
        QByteArray bytes(7, '\0');
        bytes[0] = char(type);
        for (int i = 0; i < 4; ++i) bytes[1 + i] = char((field >> (8 * (3 - i))) & 0xff);
        bytes[5] = char((second >> 8) & 0xff);
        bytes[6] = char(second & 0xff);
        return bytes;
    };
    const qsizetype xrefOffset = pdf.size();
    const QByteArray table = entry(0, 0, 0xffff) + entry(2, 4, 0) + entry(2, 4, 1) + entry(2, 4, 2) +
                             entry(1, streamOffset, 0) + entry(1, xrefOffset, 0);
    pdf += "5 0 obj\n<< /Type /XRef /Size 6 /W [1 4 2] /Root 1 0 R /Length " + QByteArray::number(table.size()) +
           " >>\nstream\n" + table + "\nendstream\nendobj\nstartxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    return pdf;
}

}  // namespace HostilePDFs
