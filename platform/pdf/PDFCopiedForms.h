#pragma once

#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <set>

// The interactive form of a document built from copied pages. The page copy already holds the
// widgets, their fields and appearances (one copy of each, shared as in the source); this adds
// the fields whose widgets sit on a copied page to the document's form, renaming a field whose
// name a field of another document took (qpdf's rule), and keeps what makes them fill and draw
// as in their source: the form's default appearance, resources and alignment, and whether
// appearances must be made anew.
class PDFCopiedForms {
public:
    // `copy`, a page of destination, was just made from `original`, a page of source.
    void pageCopied(QPDF& destination, QPDF& source, QPDFObjectHandle copy);

private:
    std::unique_ptr<QPDFAcroFormDocumentHelper> form_;  // the destination's
    std::set<QPDFObjGen> fieldsAdded_;
};
