/*
 * Runs the fixed-range split. viewDidLoad reads the page count from fileurl. The text field
 * delegate turns each typed number into rangeValue and recomputes the document count. The button
 * cuts the page indices from 0 to totalPages - 1 into chunks of rangeValue and hands them to
 * splitInBackground. The result alerts are queued on the main queue and skipped when the screen is
 * gone.
 */
#include "pagetools/FixedRangePDFVC.h"

#include <QPointer>
#include <QRegularExpression>
#include <numeric>

#include "common/BarButtons.h"
#include "pagetools/PageGroupSplit.h"
#include "pagetools/SplitAlerts.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Chunked.h"
#include "platform/foundation/Dispatch.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/AccessibilityTraits.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITextField.h"
#include "ui_FixedRangePDFVC.h"

namespace {

constexpr qreal kCornerRadius = 7.0;

// A whole number written as an optional sign and ASCII digits only, within 64 bits.
std::optional<qint64> decimalInteger(const QString& text) {
    // Only an optional sign and ASCII digits pass, so any other text is refused before conversion.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // A number with too many digits passes the pattern but fails here because it does not fit in
    // 64 bits.
    if (!ok) return std::nullopt;
    return value;
}

// Example: 10 pages at 3 per document give [0,1,2], [3,4,5], [6,7,8] and [9].
QList<QList<int>> pageChunks(qint64 pageCount, qint64 pagesPerDocument) {
    QList<int> indices(pageCount);
    std::iota(indices.begin(), indices.end(), 0);
    return chunked(indices, pagesPerDocument);
}

}  // namespace

FixedRangePDFVC::FixedRangePDFVC(QObject* parent)
    : UIViewController(parent), ui_(std::make_unique<Ui::FixedRangePDFVC>()) {}

FixedRangePDFVC::~FixedRangePDFVC() = default;

void FixedRangePDFVC::loadView() {
    auto* view = new QWidget;
    ui_->setupUi(view);
    splitDocView = ui_->splitDocView;
    totalPagesLbl = ui_->totalPagesLbl;
    rangeTF = ui_->rangeTF;
    pdfDocWillBeGeneratedLbl = ui_->pdfDocWillBeGeneratedLbl;
    // Marked live so that a changed document count is announced.
    AccessibilityTraits::markLive(pdfDocWillBeGeneratedLbl);
    fixedRangeBtn = ui_->fixedRangeBtn;

    fixedRangeBtn->setTitle(NSLocalizedString(QStringLiteral("Split PDF")));
    fixedRangeBtn->setTitleColor(UIColor::whiteColor());
    fixedRangeBtn->setCursor(Qt::PointingHandCursor);
    View::layer(fixedRangeBtn).setBackgroundColor(UIColor::rgb(255, 45, 39));
    rangeTF->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    connect(fixedRangeBtn, &QAbstractButton::clicked, this, [this] { fixedRangeBtnPressed(fixedRangeBtn); });
    setView(view);
}

void FixedRangePDFVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    setOverrideUserInterfaceStyle(UIUserInterfaceStyle::light);
    setCustomBackButton(this, [this] { leftBarBtnPressed(); });
    navigationItem().setTitle(QStringLiteral("Fixed Range"));
    localFileManager.emplace();
    View::layer(splitDocView).setCornerRadius(kCornerRadius);
    View::layer(fixedRangeBtn).setCornerRadius(kCornerRadius);
    setTextFieldDelegate(rangeTF, this);
    // Starts at 1 to match rangeValue's starting value, which makes fixedRange start at
    // totalPages: one document per page.
    rangeTF->setText(QStringLiteral("1"));

    // Without a file, or with a PDF that is unreadable or locked, totalPages stays 0 and no counts
    // are shown.
    if (!fileurl) return;
    const std::shared_ptr<PDFDocument> document = PDFDocument::fromURL(*fileurl);
    if (!document || document->isLocked()) return;
    totalPages = document->pageCount();
    fixedRange = totalPages;
    showDocumentCount();
    totalPagesLbl->setText(QStringLiteral("Total PDF Pages = %1").arg(totalPages));
}

void FixedRangePDFVC::showDocumentCount() {
    const QString line = QStringLiteral("%1 PDF documents will be generated").arg(fixedRange);
    // Only a changed line is set and announced, so edits that give the same count stay silent.
    if (pdfDocWillBeGeneratedLbl->text() == line) return;
    pdfDocWillBeGeneratedLbl->setText(line);
    AccessibilityTraits::announceChange(pdfDocWillBeGeneratedLbl);
}

bool FixedRangePDFVC::textFieldShouldChangeCharactersInRange(UITextField*, const QString& text, NSRange range,
                                                             const QString& replacement) {
    // The delegate runs before the edit, so newText is rebuilt here as what the field would hold
    // afterwards.
    const QString newText = QString(text).replace(range.location, range.length, replacement);
    if (newText.isEmpty()) return true;
    const std::optional<qint64> value = decimalInteger(newText);
    // Text that is not a whole number, such as "-" in the middle of typing or "1a", is let through
    // without touching rangeValue.
    if (!value) return true;
    // Refusing 0 keeps rangeValue nonzero, which the division below and the chunking both rely on.
    if (*value == 0) return false;
    const qint64 n = *value;
    // Ceiling division: 10 pages at 3 per document give 3 + 1 = 4 documents, and 9 pages give
    // exactly 3.
    fixedRange = totalPages / n + (totalPages % n != 0 ? 1 : 0);
    rangeValue = n;
    showDocumentCount();
    return true;
}

void FixedRangePDFVC::fixedRangeBtnPressed(UIButton*) {
    splitIntoFixedRanges();
}

void FixedRangePDFVC::splitIntoFixedRanges() {
    const QList<QList<int>> chunks = pageChunks(totalPages, rangeValue);
    // With no file or no chunks, the failure alert is shown and no work starts.
    if (!fileurl || chunks.isEmpty()) {
        showSplitFailed();
        return;
    }
    QPointer<FixedRangePDFVC> self(this);
    // The chunk list is fixed now; the callback ignores the page count it is given.
    splitInBackground(
        this, *fileurl, [chunks](int) { return chunks; },
        [self](const PageGroupSplitResult& result) {
            if (!self) return;
            if (!result.succeeded()) {
                self->showSplitFailed(result.failure);
            } else {
                self->showSplitSucceeded();
            }
        });
}

void FixedRangePDFVC::showSplitSucceeded() {
    QPointer<FixedRangePDFVC> self(this);
    // The alert is built on one main-queue turn and presented on the next. Each turn checks the
    // screen again, and the alert is deleted if the screen went away in between.
    DispatchQueue::main().async([self] {
        if (!self) return;
        auto* alert = splitSucceededAlert([self] {
            if (!self) return;
            if (UINavigationController* navigation = self->navigationController()) {
                navigation->popToRootViewControllerAnimated(true);
            }
        });
        DispatchQueue::main().async([self, alert] {
            if (self) {
                self->presentViewController(alert, true);
            } else {
                delete alert;
            }
        });
    });
}

void FixedRangePDFVC::showSplitFailed(const QString& reason) {
    QPointer<FixedRangePDFVC> self(this);
    DispatchQueue::main().async([self, reason] {
        if (self) showSplitFailedAlert(self, reason);
    });
}

void FixedRangePDFVC::leftBarBtnPressed() {
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
