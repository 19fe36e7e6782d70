/*
 * The split screen. loadView builds the form and viewDidLoad sets its start state, with the split
 * button disabled and the extract-all toggle off. Turning the toggle on enables the split button,
 * which runs splitInBackground with one group per page. The result shows either a success alert
 * that pops the screen or a failure alert. Tapping the fixed-range area pushes FixedRangePDFVC for
 * the same file.
 */
#include "pagetools/SplitPDFVC.h"

#include <QPointer>
#include <numeric>

#include "common/BarButtons.h"
#include "pagetools/FixedRangePDFVC.h"
#include "pagetools/PageGroupSplit.h"
#include "pagetools/SplitAlerts.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Chunked.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "ui_SplitPDFVC.h"

namespace {
constexpr qreal kCornerRadius = 7.0;
}

SplitPDFVC::SplitPDFVC(QObject* parent) : UIViewController(parent), ui_(std::make_unique<Ui::SplitPDFVC>()) {}

SplitPDFVC::~SplitPDFVC() = default;

void SplitPDFVC::loadView() {
    auto* view = new QWidget;
    ui_->setupUi(view);
    fixedRangeView = ui_->fixedRangeView;
    extractAllPagesSelectionBtn = ui_->extractAllPagesSelectionBtn;
    splitPDFBtn = ui_->splitPDFBtn;
    fixedRangeLbl = ui_->fixedRangeLbl;
    assignFixedIntervalLbl = ui_->assignFixedIntervalLbl;
    extractAllPagesLbl = ui_->extractAllPagesLbl;
    everySinglePdFLbl = ui_->everySinglePdFLbl;

    ui_->fixedRangeChevron->setImage(UIImage::systemImageNamed(QStringLiteral("chevron.right")));
    // The same red is used for the split button's background below.
    extractAllPagesSelectionBtn->setTintColor(UIColor::rgb(255, 45, 39));
    // Heard as a check box, checked while every page is to become a document.
    extractAllPagesSelectionBtn->setCheckable(true);
    splitPDFBtn->setTitleColor(UIColor::whiteColor());
    // A paler title marks the button as disabled.
    splitPDFBtn->setTitleColor(UIColor::rgb(255, 200, 198), UIButton::State::disabled);
    splitPDFBtn->setCursor(Qt::PointingHandCursor);
    View::layer(splitPDFBtn).setBackgroundColor(UIColor::rgb(255, 45, 39));

    connect(extractAllPagesSelectionBtn, &QAbstractButton::clicked, this,
            [this] { extractAllPagesBtnPressed(extractAllPagesSelectionBtn); });
    connect(splitPDFBtn, &QAbstractButton::clicked, this, [this] { splitPDFBtnPressed(splitPDFBtn); });
    setView(view);
}

void SplitPDFVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    setOverrideUserInterfaceStyle(UIUserInterfaceStyle::light);
    setCustomBackButton(this, [this] { leftBarBtnPressed(); });
    localFileManager.emplace();
    // Stays disabled until the extract-all toggle is on; extractAllPagesBtnPressed is the only
    // code here that enables it.
    splitPDFBtn->setEnabled(false);
    navigationItem().setTitle(NSLocalizedString(QStringLiteral("Split PDF")));
    splitPDFBtn->setTitle(NSLocalizedString(QStringLiteral("Split PDF")));
    for (UILabel* label : {fixedRangeLbl, assignFixedIntervalLbl, extractAllPagesLbl, everySinglePdFLbl}) {
        // The form's label texts serve as localization keys, and empty labels are left alone.
        if (!label->text().isEmpty()) label->setText(NSLocalizedString(label->text()));
    }
    isExtractPDFPages = false;
    // The empty circle matches isExtractPDFPages being false.
    extractAllPagesSelectionBtn->setImage(UIImage::systemImageNamed(QStringLiteral("circle")));
    View::layer(splitPDFBtn).setCornerRadius(kCornerRadius);
    // The whole fixed-range view is tappable, not just its label.
    View::addGestureRecognizer(fixedRangeView, new UITapGestureRecognizer([this](UIGestureRecognizer* sender) {
                                   handlefixedRange(static_cast<UITapGestureRecognizer*>(sender));
                               }));
}

void SplitPDFVC::extractAllPagesBtnPressed(UIButton*) {
    // Each press flips the flag, the split button's enabled state and the circle image together.
    if (isExtractPDFPages) {
        isExtractPDFPages = false;
        splitPDFBtn->setEnabled(false);
        extractAllPagesSelectionBtn->setImage(UIImage::systemImageNamed(QStringLiteral("circle")));
    } else {
        splitPDFBtn->setEnabled(true);
        isExtractPDFPages = true;
        extractAllPagesSelectionBtn->setImage(UIImage::systemImageNamed(QStringLiteral("circle.inset.filled")));
    }
    // Keeps the checkable state in step with the flag, so the check box state heard matches the
    // image.
    extractAllPagesSelectionBtn->setChecked(isExtractPDFPages);
}

void SplitPDFVC::splitPDFBtnPressed(UIButton*) {
    splitIntoSinglePages();
}

void SplitPDFVC::splitIntoSinglePages() {
    // Without the toggle on or without a file, the press does nothing.
    if (!isExtractPDFPages || !fileurl) return;
    QPointer<SplitPDFVC> self(this);
    splitInBackground(
        this, *fileurl,
        [](int pageCount) {
            // With pageCount 3, the indices are [0, 1, 2], and chunks of 1 give [[0], [1], [2]],
            // one document per page.
            QList<int> indices(pageCount);
            std::iota(indices.begin(), indices.end(), 0);
            return chunked(indices, 1);
        },
        [self](const PageGroupSplitResult& result) {
            // The screen may be gone by the time the split finishes.
            if (!self) return;
            if (!result.succeeded()) {
                showSplitFailedAlert(self, result.failure);
            } else {
                self->showSplitSucceeded();
            }
        });
}

void SplitPDFVC::showSplitSucceeded() {
    QPointer<SplitPDFVC> self(this);
    // The alert is presented on a later turn of the main queue, and only if the screen still
    // exists.
    DispatchQueue::main().async([self] {
        if (!self) return;
        self->presentViewController(splitSucceededAlert([self] {
                                        // OK leaves the screen the same way the back button does.
                                        if (self) self->leftBarBtnPressed();
                                    }),
                                    true);
    });
}

void SplitPDFVC::handlefixedRange(UITapGestureRecognizer*) {
    auto* fixedRange = UIStoryboard::storyboardWithName(QStringLiteral("Main"))
                           ->instantiate<FixedRangePDFVC>(QStringLiteral("FixedRangePDFVC"));
    // The fixed-range screen works on the same file, or on none if fileurl is empty.
    fixedRange->fileurl = fileurl;
    if (UINavigationController* navigation = navigationController()) {
        navigation->pushViewController(fixedRange, true);
    } else {
        // Without a navigation controller the new screen cannot be shown, so it is discarded.
        fixedRange->deleteLater();
    }
}

void SplitPDFVC::leftBarBtnPressed() {
    // Without a navigation controller, back does nothing.
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
