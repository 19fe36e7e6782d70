#pragma once

#include <QString>
#include <optional>
#include <qpdf/QPDFObjectHandle.hh>

class QPDF;

// The deepest page tree a file may have. Real files stay below ten levels; readers that walk the
// tree by recursion (qpdf, pdfium) run out of stack or time on trees of some thousand levels.
constexpr int maximumPageTreeDepth = 256;

// True when the page tree of a parsed file can be walked safely: every node lies at most
// maximumPageTreeDepth levels below the root and is reached exactly once (no cycle, no node listed
// twice). A page may be listed more than once: each mention is a page of its own, as qpdf reads
// it (it copies the page for every further mention); what a file listing one page very many times
// costs is held by the open budget. Walks without recursion; the cost is one visit per /Kids
// entry. False also when the tree is missing or qpdf throws while reading it. Internal to the PDF
// layer; on the thread that owns the QPDF.
bool hasWalkablePageTree(QPDF& qpdf);
// The same, saying why not in reason.
bool hasWalkablePageTree(QPDF& qpdf, QString& reason);

// Sets every node's /Count to the number of pages below it, as the walk finds them (a kid
// without /Kids is a page): readers trust /Count to count and find pages (qpdf refuses to
// edit a tree whose count is wrong, pdfium lists pages that are not there). The tree must be
// walkable. True when a count was wrong. Internal to the PDF layer; may throw qpdf's errors.
bool repairPageCounts(QPDF& qpdf);

// The first page, found by following each node's first kid down from the root: what reading the
// first page costs without the rest of the tree. Nothing when that way is doubtful: a node
// without kids, a kid that is a direct object or no dictionary, a node reached twice, or a page
// deeper than maximumPageTreeDepth. Internal to the PDF layer; may throw qpdf's errors.
std::optional<QPDFObjectHandle> firstPageByFirstKids(QPDF& qpdf);
