#pragma once

// PDFs made to hurt a reader: page trees too deep or not a tree, a page tree of very many kids,
// a page that takes a renderer very long to draw, absurd page boxes. Each is a few lines of
// hand-written PDF, made by the test that uses it.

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

// The same page object listed `times` times in the root's kids.
inline QByteArray pageListedTimes(int times) {
    QByteArray kids;
    for (int i = 0; i < times; ++i) kids += "3 0 R ";
    return PDFFixtures::rawPDF({"<< /Type /Catalog /Pages 2 0 R >>",
                                "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(times) + " >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"});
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

// Four pages: 200 points square, a reference to an object the file does not have, an object
// that is a number instead of a page, and 300 points square. The page tree gives 250 points.
inline QByteArray missingPageObjects() {
    return PDFFixtures::rawPDF({"<< /Type /Catalog /Pages 2 0 R >>",
                                "<< /Type /Pages /Kids [3 0 R 9 0 R 4 0 R 5 0 R] /Count 4 /MediaBox [0 0 250 250] >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>", "42",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>"});
}

// One small valid page that draws a form that draws the next form four times, `levels` deep:
// 4^levels drawings for a renderer, a few KB for the file.
inline QByteArray slowToDraw(int levels = 12) {
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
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

}  // namespace HostilePDFs
