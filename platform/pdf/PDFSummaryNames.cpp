/*
 * Maps the summary's status, first page and reading values to fixed words and back. Each value's
 * word is the array entry at the value's own number, so each array must list its words in the
 * order of its enum. Reading a word searches its array from the start, exactly and
 * case-sensitively, and an unknown word gives no value.
 */
#include "platform/pdf/PDFSummaryNames.h"

#include <array>

namespace {

constexpr std::array statusNames{"readable", "needsPassword", "unreadable", "overBudget"};
constexpr std::array firstPageNames{"notTried", "drawn", "undrawable", "late", "tooLarge"};
constexpr std::array readingNames{"checked", "counted"};

template <typename Value, typename Names>
std::optional<Value> named(const Names& names, const QByteArray& name) {
    // The index of the first equal entry becomes the value: for example, "late" is at index 3 of
    // firstPageNames.
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return Value(i);
    return std::nullopt;
}

}  // namespace

namespace PDFSummaryNames {

const char* nameOf(PDFFileSummary::Status status) {
    return statusNames[size_t(status)];
}

const char* nameOf(PDFFileSummary::FirstPage firstPage) {
    return firstPageNames[size_t(firstPage)];
}

std::optional<PDFFileSummary::Status> statusNamed(const QByteArray& name) {
    return named<PDFFileSummary::Status>(statusNames, name);
}

std::optional<PDFFileSummary::FirstPage> firstPageNamed(const QByteArray& name) {
    return named<PDFFileSummary::FirstPage>(firstPageNames, name);
}

const char* nameOf(PDFFileSummary::Reading reading) {
    return readingNames[size_t(reading)];
}

std::optional<PDFFileSummary::Reading> readingNamed(const QByteArray& name) {
    return named<PDFFileSummary::Reading>(readingNames, name);
}

}  // namespace PDFSummaryNames
