#pragma once

#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <set>

// The interactive form of a document built from copied pages. The page copy already holds the
// widgets, their fields and appearances (one copy of each, shared as in the source); this adds
// the fields of its form whose widgets sit on a copied page to the document's form (a widget
// its form does not list stays a mere annotation, as in its source), renaming a field whose
// name a field of another document took (qpdf's rule), and keeps what makes them fill and draw
// as in their source: the form's default appearance, resources and alignment, and whether
// appearances must be made anew.
class PDFCopiedForms {
public:
    // A page of destination was just copied from `original`, a page of source.
    void pageCopied(QPDF& destination, QPDF& source, QPDFObjectHandle original);

private:
    std::unique_ptr<QPDFAcroFormDocumentHelper> form_;  // the destination's
    std::set<QPDFObjGen> fieldsAdded_;
};
