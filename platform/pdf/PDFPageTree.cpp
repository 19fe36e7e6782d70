/*
 * Checks and repairs a qpdf page tree without recursion, each walk keeping its own stack.
 * hasWalkablePageTree visits every node and refuses one deeper than maximumPageTreeDepth or an
 * indirect node reached twice. repairPageCounts relies on that check having passed and rewrites
 * /Count bottom-up. firstPageByFirstKids descends along first kids only. All three take a
 * dictionary without /Kids for a page.
 */
#include "platform/pdf/PDFPageTree.h"

#include <qpdf/QPDF.hh>
#include <set>
#include <utility>
#include <vector>

bool hasWalkablePageTree(QPDF& qpdf) {
    QString reason;
    return hasWalkablePageTree(qpdf, reason);
}

bool hasWalkablePageTree(QPDF& qpdf, QString& reason) {
    // Set first so the depth and repeated-node exits, which return false at once, already carry
    // this reason.
    reason = QStringLiteral("the page tree is too deep or not a tree");
    try {
        QPDFObjectHandle root = qpdf.getRoot().getKey("/Pages");
        if (!root.isDictionary()) {
            reason = QStringLiteral("the document has no page tree");
            return false;
        }
        // The root is depth 1. Kids are pushed last-to-first so they pop in file order.
        std::vector<std::pair<QPDFObjectHandle, int>> pending{{root, 1}};
        std::set<QPDFObjGen> reachedNodes;
        while (!pending.empty()) {
            auto [node, depth] = std::move(pending.back());
            pending.pop_back();
            if (depth > maximumPageTreeDepth) return false;
            // A kid without /Kids is a page (qpdf and pdfium read it as one); only nodes recurse.
            // A page listed again is another page (qpdf reads it as a copy); a node reached again
            // is a cycle or a shared subtree, no tree.
            if (!node.isDictionary() || !node.hasKey("/Kids")) continue;
            // Only indirect nodes are recorded, by object number and generation.
            if (node.isIndirect() && !reachedNodes.insert(node.getObjGen()).second) return false;
            QPDFObjectHandle kids = node.getKey("/Kids");
            if (!kids.isArray()) continue;
            const int count = kids.getArrayNItems();
            for (int i = count - 1; i >= 0; --i) pending.emplace_back(kids.getArrayItem(i), depth + 1);
        }
        reason.clear();
        return true;
    } catch (const std::exception& error) {
        reason = QStringLiteral("the page tree cannot be read: ") + QString::fromLocal8Bit(error.what());
        return false;
    }
}

bool repairPageCounts(QPDF& qpdf) {
    // One level of the walk: `next` is the index of the kid to visit next, `pages` the pages found
    // below so far. Example: root kids [page, node with kids [page, page]]: the inner node
    // finishes with 2 and adds it to the root, which ends with 3.
    struct Node {
        QPDFObjectHandle node;
        QPDFObjectHandle kids;
        int next = 0;
        long long pages = 0;
    };
    QPDFObjectHandle root = qpdf.getRoot().getKey("/Pages");
    std::vector<Node> path{{root, root.getKey("/Kids")}};
    bool repaired = false;
    while (!path.empty()) {
        Node& last = path.back();
        if (last.kids.isArray() && last.next < last.kids.getArrayNItems()) {
            QPDFObjectHandle kid = last.kids.getArrayItem(last.next++);
            // A kid that is no dictionary is neither walked nor counted.
            if (kid.isDictionary() && kid.hasKey("/Kids"))
                path.push_back({kid, kid.getKey("/Kids")});
            else if (kid.isDictionary())
                ++last.pages;
            continue;
        }
        Node done = std::move(path.back());
        path.pop_back();
        QPDFObjectHandle count = done.node.getKey("/Count");
        // A /Count that is missing or not an integer is rewritten too.
        if (!count.isInteger() || count.getIntValue() != done.pages) {
            done.node.replaceKey("/Count", QPDFObjectHandle::newInteger(done.pages));
            repaired = true;
        }
        // Hands the finished node's total up to its parent, which is still on the path.
        if (!path.empty()) path.back().pages += done.pages;
    }
    return repaired;
}

std::optional<QPDFObjectHandle> firstPageByFirstKids(QPDF& qpdf) {
    QPDFObjectHandle node = qpdf.getRoot().getKey("/Pages");
    std::set<QPDFObjGen> reachedNodes;
    // A page deeper than the limit ends the loop and gives nothing.
    for (int depth = 1; depth <= maximumPageTreeDepth; ++depth) {
        if (!node.isDictionary()) return std::nullopt;
        // The root itself without /Kids is refused; only a kid below it counts as the first page.
        if (!node.hasKey("/Kids")) return depth > 1 ? std::optional(node) : std::nullopt;
        if (!reachedNodes.insert(node.getObjGen()).second) return std::nullopt;
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray() || kids.getArrayNItems() == 0) return std::nullopt;
        node = kids.getArrayItem(0);
        if (!node.isIndirect()) return std::nullopt;
    }
    return std::nullopt;
}
